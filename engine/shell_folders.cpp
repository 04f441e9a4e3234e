/*
 * Resolves a CSIDL to its item ID list and then to a path, and extends the application data folder
 * to its Quick Launch subfolder.
 */
#include "engine/shell_folders.h"

WidePath SpecialFolderPath(int csidl) {
    WidePath path;
    PIDLIST_ABSOLUTE items = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &items)) || items == nullptr) return path;
    wchar_t folder[MAX_PATH] = {};
    const bool found = SHGetPathFromIDListW(items, folder) != FALSE;
    // The list is freed before any return below, so every later path out has released it.
    CoTaskMemFree(items);
    if (!found || !path.assign(folder)) return WidePath();
    if (csidl == CSIDL_APPDATA && !path.append(L"\\Microsoft\\Internet Explorer\\Quick Launch")) return WidePath();
    return path;
}
