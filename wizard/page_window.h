// What every page and dialog of the wizard does to its own window.
#pragma once

#include <windows.h>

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

// Ends the process at once with `status`: every end of the wizard is an end
// of the process, from inside a page.
[[noreturn]] void EndWizardProcess(UINT status);
