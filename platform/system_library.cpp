#include "platform/system_library.h"

#include "platform/bounded_string.h"
#include "platform/join_path.h"

namespace {

// LOAD_LIBRARY_SEARCH_* flags are known to the loader exactly when kernel32
// exports AddDllDirectory (Windows 8, or Windows 7 with KB2533623).
bool LoaderKnowsSearchFlags() {
    return GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "AddDllDirectory") != nullptr;
}

}  // namespace

HMODULE LoadSystemLibrary(const wchar_t* fileName) {
    if (LoaderKnowsSearchFlags()) return LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    return LoadSystemLibraryByFullPath(fileName);
}

HMODULE LoadSystemLibraryByFullPath(const wchar_t* fileName) {
    // LOAD_WITH_ALTERED_SEARCH_PATH makes the loader look for the DLL's own
    // dependencies in the system folder too, not in ours.
    BoundedString<wchar_t, MAX_PATH> folder, path;
    const UINT units = GetSystemDirectoryW(folder.writable(), MAX_PATH);
    if (units == 0) return nullptr;  // last error set by the call
    if (units >= MAX_PATH || !folder.resync() || !JoinPath(folder.c_str(), fileName, path)) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return nullptr;
    }
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
