// Windows DLLs that are not on the loader's KnownDLLs list (netapi32,
// winhttp, ...), loaded at run time from the system folder only. Imported
// statically, such a DLL is looked up in the program's own folder first, and
// that happens before the program's first line runs: a copy planted beside
// the installer (a downloads folder) or beside the reporting tool (the
// temporary folder) would run elevated. Our executables therefore import
// statically only from KnownDLLs and reach everything else through here.
#pragma once

#include <windows.h>

// Loads fileName, a bare DLL name such as L"netapi32.dll", from the system
// folder, its own dependencies looked up there too. Null (last error set)
// when it is not there or the system folder's path does not fit MAX_PATH
// UTF-16 units; never a copy from any other folder.
HMODULE LoadSystemLibrary(const wchar_t* fileName);

// The form LoadSystemLibrary takes on loaders that lack the
// LOAD_LIBRARY_SEARCH_* flags (Windows 7 without KB2533623): the file named
// by its full path in the system folder. Same result and failures.
HMODULE LoadSystemLibraryByFullPath(const wchar_t* fileName);

// The export `name` of module as a pointer of type Fn (for instance
// decltype(&NetWkstaGetInfo)); null when the module lacks it.
template <typename Fn>
Fn SystemExport(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
