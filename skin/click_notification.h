// What every clickable skinned control does with the mouse: the hand cursor
// over it, and one posted notification to its parent per click.
#pragma once

#include <windows.h>

// Posts WM_LBUTTONUP with wParam 0 and lParam = notifyId to the control's
// parent. The pages take a WM_LBUTTONUP with wParam 0 as a control's click
// (a real release over a page carries the mouse keys in wParam and the
// position in lParam).
void PostClickNotification(HWND control, int notifyId);

// The hand cursor (IDC_HAND), set while the pointer moves over a control.
void ShowHandCursor();
