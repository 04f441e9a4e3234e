// CCommonDlg, the message dialog: a text on the skinned card with one button
// (a notice) or two (a question). It answers 6 through its first button and 7
// through the second, like the system's IDYES and IDNO. Only the buttons end
// it (by the mouse, or Space or Enter on the focused one, which is the first
// when it opens): Escape, the page's Enter and close requests are ignored.
//
// While it is open it carries the window property kMessageDialogMark with its
// own handle as value, so an outside program can find it.
#pragma once

#include <windows.h>

#include "platform/gdi_handles.h"
#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/dialog_backgrounds.h"
#include "skin/png_button.h"
#include "wizard/message_controls.h"
#include "wizard/skinned_dialog.h"

inline constexpr wchar_t kMessageDialogMark[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";

class CCommonDlg : public SkinnedDialog<CCommonDlg> {
public:
    static constexpr bool kOnlyItsButtonsEndIt = true;
    static constexpr int kTemplateId = KAVRIN_DLG_MESSAGE;
    static constexpr int kQuestion = 4;  // any other kind is a notice
    using enum MessageControls::ControlId;

    // `text` must stay valid while the dialog runs (the callers pass their
    // constant texts); "\n" starts a new line, long lines wrap.
    CCommonDlg(const wchar_t* text, int kind) : text_(text), kind_(kind) {}

    // Runs the dialog modally over `owner`: 6 or 7.
    INT_PTR Run(HWND owner) { return DoModal(owner, kTemplateId); }

protected:
    bool Describe(AccessibleFacts& facts) override { return DescribePage(facts, text_); }

private:
    friend SkinnedDialog;  // calls the handlers below
    HWND MainAction() const { return yes_.hwnd(); }
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();
    bool OnClick(LPARAM id);

    DialogBackground background_;
    HWND textControl_ = nullptr;
    FontHandle font_;
    CPngButton yes_, no_;
    const wchar_t* text_;
    int kind_;
};

// A notice over the active window; its answer does not matter.
void ShowNotice(const wchar_t* text);
// A question over the active window: true when the user confirms (6).
bool AskQuestion(const wchar_t* text);
