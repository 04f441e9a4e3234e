/*
 * Posts a control's click to its parent and shows the hand cursor.
 */
#include "skin/click_notification.h"

void PostClickNotification(HWND control, int notifyId) { PostMessageA(GetParent(control), WM_LBUTTONUP, 0, notifyId); }

void ShowHandCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }
