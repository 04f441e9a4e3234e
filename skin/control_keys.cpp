#include "skin/control_keys.h"

namespace {

// Later: the control's erase and paint run in their turn, after the default
// handling has recorded the new focus or cue state.
void InvalidateOverPage(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    const HWND page = GetParent(control);
    MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&rect), 2);
    RedrawWindow(page, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace

bool AnswerControlKeys(HWND control, UINT message, WPARAM wParam, LPARAM lParam, bool takesEnter, LRESULT& result,
                       bool& pressed) {
    pressed = false;
    result = 0;
    switch (message) {
        case WM_GETDLGCODE: {
            // The key of a press reaches the control, not the page's default
            // action: lParam is the message the dialog manager asks about.
            const MSG* asked = reinterpret_cast<const MSG*>(lParam);
            const bool enter = takesEnter && asked != nullptr && asked->message == WM_KEYDOWN && wParam == VK_RETURN;
            result = DLGC_BUTTON | (enter ? DLGC_WANTMESSAGE : 0);
            return true;
        }
        case WM_KEYUP:
            pressed = wParam == VK_SPACE;
            return pressed;
        case WM_KEYDOWN:
            pressed = takesEnter && wParam == VK_RETURN;
            return pressed;
        case BM_CLICK:
            pressed = true;
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_UPDATEUISTATE:
            InvalidateOverPage(control);
            return false;
        default:
            return false;
    }
}

void DrawFocusCue(HWND control, HDC dc) {
    if (GetFocus() != control || (SendMessageW(control, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0) return;
    RECT rect = {};
    GetClientRect(control, &rect);
    InflateRect(&rect, -1, -1);
    // The dotted brush inverts the pixels of its white dots only: black text
    // and white background colours give every other pixel inverted.
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    DrawFocusRect(dc, &rect);
}
