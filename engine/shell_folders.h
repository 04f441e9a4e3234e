// Windows special folders.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include "engine/file_ops.h"

// The file-system path of a special folder (CSIDL_*), without a trailing
// backslash; for CSIDL_APPDATA the Quick Launch folder under it. Empty when
// Windows cannot give one, or when it would not fit.
WidePath SpecialFolderPath(int csidl);
