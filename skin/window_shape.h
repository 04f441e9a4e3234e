// Gives a window one of the cut-corner outlines of skin/window_shapes.h.
#pragma once

#include <windows.h>

#include "skin/window_shapes.h"

// Sets the window's region to the shape's polygon (winding fill) without
// redrawing; the window owns the region from then on. False when the region
// cannot be made or set.
bool ApplyWindowShape(HWND window, const WindowShape& shape);
