/*
 * Maps a control's screen rectangle into its parent's client pixels and has the parent repaint
 * that area, children included, before returning.
 */
#include "skin/control_paint.h"

RECT RectInParent(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void RedrawOverPage(HWND control) {
    const RECT rect = RectInParent(control);
    RedrawWindow(GetParent(control), &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}
