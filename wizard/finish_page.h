// CFinishDlg, the finish page: a semi-transparent panel saying that the
// installation is complete. It fades in to 153 of 255, pauses 500 ms, fades
// out and hides; the flow (wizard/wizard_flow.h) then starts the installed
// product when the manifest asks for it and ends the process with status 0.
#pragma once

#include <windows.h>

#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/dialog_backgrounds.h"
#include "skin/fade.h"
#include "skin/skin_catalog.h"
#include "wizard/skinned_dialog.h"

class CFinishDlg : public SkinnedDialog<CFinishDlg> {
public:
    static constexpr bool kOnlyItsButtonsEndIt = true;
    static constexpr int kTemplateId = KAVRIN_DLG_FINISH;

protected:
    // What its picture says.
    bool Describe(AccessibleFacts& facts) override { return DescribePage(facts, kFinishNoticeText); }

private:
    friend SkinnedDialog;  // calls the handlers below
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();

    DialogBackground background_;
    PageFade fade_;
};
