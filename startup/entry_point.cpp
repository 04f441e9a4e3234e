// kavrin_setup.exe: the installer's entry point.
#include <windows.h>
#include <shellapi.h>

#include "platform/dll_search.h"
#include "startup/run_modes.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    RestrictDllSearch();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) return 2;
    const int exitCode = RunInstaller(argc, argv);
    LocalFree(argv);
    return exitCode;
}
