// What every page and dialog of the wizard does to its own window.
#pragma once

#include <windows.h>

#include "platform/accessible_object.h"
#include "resources/resource_ids.h"

// Puts the window at (0, 0) with the given size, then centres it on its
// owner, or on the work area of the primary screen when it has none.
void PlaceCentred(HWND window, int width, int height);

// The big and the small window icon from the installer's icon resource
// (KAVRIN_ICON_INSTALLER), each at the system's size for that kind. Shared
// icons: the system frees them.
void SetPageIcons(HWND window);

// Lets the page be dragged by its background: posts WM_NCLBUTTONDOWN with
// HTCAPTION and the press's lParam to the window itself.
void DragByBackground(HWND window, LPARAM lParam);

// The keyboard focus as a page opens: the focus cues hidden until the first
// key that moves the focus, and the focus on `main` (null: left to the dialog
// manager). The answer to WM_INITDIALOG: FALSE when the focus was set here.
BOOL OpenPageFocus(HWND page, HWND main);
// Moves the focus to `control` the dialog manager's way (it remembers the
// control when the page is deactivated and activated again).
void FocusPageControl(HWND page, HWND control);

// What a page tells an assistive tool: a dialog named by `name` (null: its
// window text), with `value` as its value (painted text; null for none; at
// most AccessibleFacts::kValueUnits - 1 units are taken, which every caller's
// text fits). True.
bool DescribePage(AccessibleFacts& facts, const wchar_t* name, const wchar_t* value = nullptr);

// Puts the controls in the tab order (their z-order) given, each right
// after the one before it; the first stays where it is. A null handle (a
// control the build does not make) is passed over. The page's other windows
// keep their places.
void OrderTabStops(const HWND* controls, int count);
template <int N>
void OrderTabStops(const HWND (&controls)[N]) {
    OrderTabStops(controls, N);
}

// Ends the process at once with `status`: every end of the wizard is an end
// of the process, from inside a page.
[[noreturn]] void EndWizardProcess(UINT status);
