// Where a control sits on its page, and redrawing a white-keyed control.
#pragma once

#include <windows.h>

// The control's window rectangle in its parent's client pixels.
RECT RectInParent(HWND control);

// Redraws a control that paints with the white key after its look changed:
// the page repaints the control's rectangle first (its erase, then the
// control's own WM_PAINT), all before this returns. A keyed copy straight
// over the old look would leave the old look's pixels wherever the new one
// is key white: the red tile of a close button after the pointer left it,
// the teal of a check box after it was unchecked.
void RedrawOverPage(HWND control);
