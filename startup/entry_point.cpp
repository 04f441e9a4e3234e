// kavrin_setup.exe: the installer's entry point.
//
// The process starts here, not in the C runtime's start-up code (the
// installer links with -nostartfiles). That code prepares what the installer
// never uses: main()'s arguments, stdio's streams, the floating-point control
// word, thread-local storage and its callbacks, exit handlers and the signal
// emulation of crashes. Left out, it kept 10,752 bytes of code, tables and
// imports out of the file (bench/size). The few C library functions the
// installer calls come from startup/runtime_functions.cpp.
#include <windows.h>
#include <shellapi.h>

#include "platform/dll_search.h"
#include "startup/run_modes.h"

// The linker's list of static constructors: a count or -1, the constructors,
// then a null entry. What the C runtime's start-up would have run.
extern "C" void (*__CTOR_LIST__[])();

namespace {

void RunStaticConstructors() {
    size_t count = 0;
    while (__CTOR_LIST__[count + 1] != nullptr) ++count;
    // Run last to first, as the compiler's own start-up does.
    for (size_t i = count; i >= 1; --i) __CTOR_LIST__[i]();
}

// The exit code: 2 when the command line cannot be split.
int RunFromCommandLine() {
    RestrictDllSearch();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argv == nullptr) return 2;
    const int exitCode = RunInstaller(argc, argv);
    LocalFree(argv);
    return exitCode;
}

}  // namespace

// The name the linker takes as a Unicode GUI program's entry. Windows enters
// a 32-bit program with its stack aligned to 4 bytes only.
extern "C" __attribute__((force_align_arg_pointer)) int wWinMainCRTStartup() {
    RunStaticConstructors();
    ExitProcess(static_cast<UINT>(RunFromCommandLine()));
}
