// CQuitDlg, the cancel confirmation: "您确定取消安装澈禾吗？" with a continue
// button (answer 1) and a cancel button (answer 2, after the cancel event has
// been reported). Only the buttons end it (by the mouse, or Space or Enter on
// the focused one, "continue" when it opens): Escape, the page's Enter and
// close requests are ignored.
#pragma once

#include <windows.h>

#include "engine/install_manifest.h"
#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/dialog_backgrounds.h"
#include "skin/png_button.h"
#include "skin/skin_catalog.h"
#include "wizard/quit_controls.h"
#include "wizard/skinned_dialog.h"

class CQuitDlg : public SkinnedDialog<CQuitDlg> {
public:
    static constexpr bool kOnlyItsButtonsEndIt = true;
    static constexpr int kTemplateId = KAVRIN_DLG_QUIT;
    using enum QuitControls::ControlId;

    // Runs the dialog modally over `owner`: 1 (go on) or 2 (cancel).
    INT_PTR Run(HWND owner) { return DoModal(owner, kTemplateId); }

protected:
    bool Describe(AccessibleFacts& facts) override { return DescribePage(facts, Product.TextCancelQuestion); }

private:
    friend SkinnedDialog;  // calls the handlers below
    HWND MainAction() const { return continue_.hwnd(); }
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();
    bool OnClick(LPARAM id);

    DialogBackground background_;
    CPngButton continue_, quit_;
};

// Runs the confirmation over `owner`: true when the user chose to cancel (2).
bool ConfirmCancelInstall(HWND owner);
