// CQuitDlg, the cancel confirmation: "您确定取消安装澈禾吗？" with a continue
// button (answer 1) and a cancel button (answer 2, after the cancel event has
// been reported). Only the buttons end it: Escape, Enter and close requests
// are ignored.
#pragma once

#include <windows.h>

#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/dialog_backgrounds.h"
#include "skin/png_button.h"
#include "wizard/quit_controls.h"
#include "wizard/skinned_dialog.h"

class CQuitDlg : public SkinnedDialog<CQuitDlg> {
public:
    static constexpr bool kOnlyItsButtonsEndIt = true;
    static constexpr int kTemplateId = KAVRIN_DLG_QUIT;
    using enum QuitControls::ControlId;

    // Runs the dialog modally over `owner`: 1 (go on) or 2 (cancel).
    INT_PTR Run(HWND owner) { return DoModal(owner, kTemplateId); }

private:
    friend SkinnedDialog;  // calls the handlers below
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();
    bool OnClick(LPARAM id);

    DialogBackground background_;
    CPngButton continue_, quit_;
};

// Runs the confirmation over `owner`: true when the user chose to cancel (2).
bool ConfirmCancelInstall(HWND owner);
