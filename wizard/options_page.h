// SecondMainDlg, the options page of the custom install: the install folder
// (typed, or chosen in the folder browser), the shortcut and start-up check
// boxes and the offers of the build. It runs modally on a thread of its own
// while the welcome page stays hidden on the main thread. It installs, goes
// back to the welcome page or ends the process after a confirmed cancel,
// through the wizard's flow (wizard/wizard_flow.h).
#pragma once

#include <windows.h>

#include "engine/install_manifest.h"
#include "engine/install_run.h"
#include "platform/gdi_handles.h"
#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/check_button.h"
#include "skin/fade.h"
#include "skin/image_controls.h"
#include "skin/labelled_edit.h"
#include "skin/page_backgrounds.h"
#include "skin/png_button.h"
#include "wizard/options_controls.h"
#include "wizard/options_rules.h"
#include "wizard/skinned_dialog.h"

class SecondMainDlg : public SkinnedDialog<SecondMainDlg> {
public:
    static constexpr int kTemplateId = KAVRIN_DLG_OPTIONS;
    using enum OptionsControls::ControlId;

    // `welcome`: the welcome page, to centre on; `run`: the committed run,
    // which the page fills a copy of.
    SecondMainDlg(HWND welcome, const InstallRun& run) : run_(run), welcome_(welcome) {}

protected:
    bool Describe(AccessibleFacts& facts) override { return DescribePage(facts, nullptr); }

private:
    friend SkinnedDialog;  // calls the handlers below
    HWND MainAction() const { return buttons_[kInstall].hwnd(); }
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();
    void CreateControls();
    void CreateOffers();
    void ShowInstallDir();
    void Install(InstallTrigger trigger);
    bool PassesChecks(InstallTrigger trigger, const wchar_t* typed);
    void Browse();
    void ConfirmCancel();
    bool OnClick(LPARAM id);
    void OnTimer(UINT_PTR id);

    // Made from the page's table (wizard/options_controls.h), the offers'
    // boxes from their rows.
    enum ButtonIndex { kMinimise, kClose, kInstall, kBrowse, kBack, kButtons };
    enum BoxIndex { kShortcuts, kAutorun, kFirstOffer, kBoxes = kFirstOffer + kMaxOffers };

    CSecondBkgnd background_;
    CAlphaImage logo_;
    CPngButton buttons_[kButtons];
    HWND pathEdit_ = nullptr;
    LabelledEdit pathEditName_;
    FontHandle editFont_;
    CCheckButton boxes_[kBoxes];
    // The offers' labels, which their boxes keep as their names.
    wchar_t offerLabels_[kMaxOffers][kOfferLabelBytes] = {};
    PageFade fade_;
    // The page's run: the typed or browsed folder, the boxes and offers;
    // committed with next, dropped with back or cancel.
    InstallRun run_;
    HWND welcome_;
};
