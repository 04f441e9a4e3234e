#include "platform/common_controls.h"

#include <commctrl.h>

#include "platform/system_library.h"

bool InitCommonControlClasses(DWORD classes) {
    // comctl32 is not a KnownDLL: from the system folder only, never imported.
    // Kept loaded: the classes it registers live in it.
    const HMODULE comctl = LoadSystemLibrary(L"comctl32.dll");
    if (comctl == nullptr) return false;
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = SystemExport<InitFn>(comctl, "InitCommonControlsEx");
    if (init == nullptr) return false;
    INITCOMMONCONTROLSEX request = {sizeof request, classes};
    return init(&request) != FALSE;
}
