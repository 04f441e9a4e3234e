#include "common_controls.h"

#include <commctrl.h>

#include "platform/bounded_string.h"

namespace {

// LOAD_LIBRARY_SEARCH_SYSTEM32 needs Windows 8 or KB2533623 on Windows 7;
// without it LoadLibraryExW refuses the flag, and the library is named by its
// full path in the system folder instead.
HMODULE LoadFromSystemFolder(const wchar_t* name) {
    HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    BoundedString<wchar_t, MAX_PATH> path;
    const UINT units = GetSystemDirectoryW(path.writable(), MAX_PATH);
    if (units == 0 || units >= MAX_PATH) return nullptr;
    path.resync();
    if (!path.push_back(L'\\') || !path.append(name)) return nullptr;
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

bool InitCommonControlClasses(DWORD classes) {
    const HMODULE comctl = LoadFromSystemFolder(L"comctl32.dll");
    if (comctl == nullptr) return false;
    using InitFn = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = reinterpret_cast<InitFn>(reinterpret_cast<void*>(GetProcAddress(comctl, "InitCommonControlsEx")));
    if (init == nullptr) return false;
    INITCOMMONCONTROLSEX request = {sizeof request, classes};
    return init(&request) != FALSE;
}
