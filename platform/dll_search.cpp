#include "platform/dll_search.h"

#include <windows.h>

void RestrictDllSearch() {
    // SetDefaultDllDirectories needs Windows 8, or Windows 7 with KB2533623;
    // looked up at run time so the installer still starts without it.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories");
    if (found != nullptr) {
        reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void*>(found))(LOAD_LIBRARY_SEARCH_SYSTEM32);
    } else {
        // At least take the current folder out of the search.
        SetDllDirectoryW(L"");
    }
}
