// The common controls library (comctl32) is not one of Windows' known DLLs:
// imported statically, the loader would resolve it before our first line runs
// and could take a planted copy from the installer's own folder. It is loaded
// here at run time from System32 only, after RestrictDllSearch.
#pragma once

#include <windows.h>

// Loads comctl32 from System32 and registers the common-control classes of
// `classes` (ICC_* flags). False when the library or its entry cannot be
// found or registration fails; the library stays loaded for the process.
bool InitCommonControlClasses(DWORD classes);
