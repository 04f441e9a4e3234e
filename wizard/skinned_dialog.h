// What every page and small dialog of the wizard does with its first message
// and with its skinned controls' clicks, in one place: each is a dialog from a
// template without controls that builds its controls when WM_INITDIALOG comes,
// and its clickable controls report a click as WM_LBUTTONUP with wParam 0 and
// the control's id in lParam (skin/click_notification.h). A release of the
// mouse over the page itself carries the mouse keys in wParam and is left to
// the default handling.
//
// Keyboard: the controls are tab stops (skin/control_keys.h) and the dialog
// manager moves the focus between them; each page opens with the focus on its
// main action (MainAction), and the focus cues stay hidden until the first
// key that moves the focus, as in Windows' own dialogs.
//
// `Page` is the page's own class (SkinnedDialog<Page> is its base), which
// names this base its friend and provides Initialise and OnPageMessage, and
// OnClick when it has clickable controls, MainAction when it has controls.
// They are called directly, not through the virtual table: each stays one
// handler in the shipped code, as small as a page's own switch.
#pragma once

#include <windows.h>

#include "platform/window_base.h"
#include "wizard/page_window.h"

template <class Page>
class SkinnedDialog : public Dialog {
protected:
    // A page that sets this true is ended only by its own buttons or steps:
    // close requests (WM_CLOSE: Alt+F4 and the like) and the dialog
    // manager's Escape and Enter (WM_COMMAND IDCANCEL, IDOK) are answered
    // here with 0 and change nothing.
    static constexpr bool kOnlyItsButtonsEndIt = false;

    // Sets `result` to 0, answers WM_INITDIALOG (Page::Initialise builds the
    // page, then the focus goes to Page::MainAction and the answer is FALSE;
    // a page without one answers TRUE: the dialog manager sets the focus),
    // a control's click
    // (Page::OnClick with the control's id: true when the page answered it)
    // and, for a page with kOnlyItsButtonsEndIt, WM_CLOSE and WM_COMMAND; it
    // hands every other message to Page::OnPageMessage, which answers as this
    // function does.
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) final {
        Page& page = static_cast<Page&>(*this);
        result = 0;
        switch (message) {
            case WM_INITDIALOG:
                page.Initialise();
                result = OpenPageFocus(hwnd_, page.MainAction());
                return true;
            case WM_LBUTTONUP:
                return wParam == 0 && page.OnClick(lParam);
            case WM_CLOSE:
            case WM_COMMAND:
                if (Page::kOnlyItsButtonsEndIt) return true;
                break;
        }
        return page.OnPageMessage(message, wParam, lParam, result);
    }

    // The click handler of a page without clickable controls: answers none.
    bool OnClick(LPARAM) { return false; }
    // The control a page opens with the focus on; null for none.
    HWND MainAction() const { return nullptr; }
    void FocusControl(HWND control) const { FocusPageControl(hwnd_, control); }
};
