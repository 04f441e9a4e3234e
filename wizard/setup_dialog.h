// CSetupDlg, the post-install options dialog: one check box, "create the
// desktop and taskbar icons", and two ways out (the start button and the
// close button). The install worker runs it on its own thread when the build
// asks for it (SilentByDefault and AskPostInstallOptions); its answer is the
// check box, whichever way the dialog ended.
//
// While it is open the named mutex kSetupDialogMutex exists, so another
// program can tell that the installer waits for this answer.
#pragma once

#include <windows.h>

#include "platform/win_handles.h"
#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/check_button.h"
#include "skin/png_button.h"
#include "skin/skin_catalog.h"
#include "wizard/setup_controls.h"
#include "wizard/skinned_dialog.h"

inline constexpr wchar_t kSetupDialogMutex[] = L"syotzq_luwqx_ogufdamlb_vxgjrvbkr_dea_55yz!#1ydu";

class CSetupDlg : public SkinnedDialog<CSetupDlg> {
public:
    static constexpr int kTemplateId = KAVRIN_DLG_SETUP;
    using enum SetupControls::ControlId;

protected:
    // What its background picture says.
    bool Describe(AccessibleFacts& facts) override { return DescribePage(facts, kFinishNoticeText); }

private:
    friend SkinnedDialog;  // calls the handlers below
    HWND MainAction() const { return start_.hwnd(); }
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();
    bool OnClick(LPARAM id);
    void End();

    CPngButton start_, close_;
    CCheckButton2 check_;
    // Tied to the dialog, not to the process: once the user has answered,
    // nobody need wait for the installer any more (the worker still runs
    // its shortcut steps and may start the product after that).
    KernelHandle mutex_;
};

// Runs the dialog modally on the calling thread, over nothing: true when the
// check box was checked (answer 6).
bool AskPostInstallShortcuts();
