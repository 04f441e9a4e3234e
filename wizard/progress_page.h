// ThirdMainDlg, the progress page: starts the install worker once, then only
// animates; the bar holds at 94 % until the worker has finished, runs to 100
// and fades out; the flow then opens the finish page (wizard/wizard_flow.h),
// which ends the process. It has no
// buttons and no way to close it: Escape, Enter and Alt+F4 change nothing.
#pragma once

#include <windows.h>

#include "engine/install_manifest.h"
#include "engine/install_run.h"
#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/fade.h"
#include "skin/image_controls.h"
#include "skin/page_backgrounds.h"
#include "skin/percent_static.h"
#include "skin/progress_bar.h"
#include "skin/skin_catalog.h"
#include "wizard/progress_controls.h"
#include "wizard/skinned_dialog.h"

class ThirdMainDlg : public SkinnedDialog<ThirdMainDlg> {
public:
    static constexpr bool kOnlyItsButtonsEndIt = true;
    static constexpr int kTemplateId = KAVRIN_DLG_PROGRESS;

    // `run`: the committed run, which the page hands to the worker.
    explicit ThirdMainDlg(const InstallRun& run) : run_(run) {}

protected:
    // Named by its caption; the percentage is its progress bar's value.
    bool Describe(AccessibleFacts& facts) override { return DescribePage(facts, Product.TextInstalling); }

private:
    friend SkinnedDialog;  // calls the handlers below
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();
    void StartWorker();
    void OnTimer(UINT_PTR id);

    CThirdBkgnd background_;
    CAlphaImage logo_, banner_;
    CNormalImage endCap_;
    CPercentStatic percent_;
    PageFade fade_;
    ProgressBar bar_;
    InstallRun run_;
};
