// Loads DLLs by name the way the test asks, so the planting tests can show
// which copy each way of loading takes when a copy lies beside the program:
//
//   planting_probe.exe plain <dll>...       LoadLibraryW, the default search
//   planting_probe.exe restricted <dll>...  RestrictDllSearch, then LoadLibraryW
//   planting_probe.exe system <dll>...      LoadSystemLibrary
//   planting_probe.exe full-path <dll>...   LoadSystemLibraryByFullPath
//
// Exit code: the number of DLLs that did not load, or 100 for an unknown way.
// Nothing is freed: the loads are what is being looked at.
#include <windows.h>

#include <cwchar>

#include "platform/dll_search.h"
#include "platform/system_library.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 100;
    const wchar_t* way = argv[1];
    HMODULE (*load)(const wchar_t*) = nullptr;
    if (std::wcscmp(way, L"plain") == 0 || std::wcscmp(way, L"restricted") == 0) {
        load = [](const wchar_t* name) { return LoadLibraryW(name); };
    } else if (std::wcscmp(way, L"system") == 0) {
        load = LoadSystemLibrary;
    } else if (std::wcscmp(way, L"full-path") == 0) {
        load = LoadSystemLibraryByFullPath;
    } else {
        return 100;
    }
    if (std::wcscmp(way, L"restricted") == 0) RestrictDllSearch();

    int failed = 0;
    for (int i = 2; i < argc; ++i) failed += load(argv[i]) == nullptr ? 1 : 0;
    return failed;
}
