#include "platform/start_program.h"

#include "platform/win_handles.h"

namespace {

// CreateProcessW with STARTUPINFOW, or CreateProcessA with STARTUPINFOA: the
// started program gets a new console and is shown normally, whatever show
// command this process was started with.
template <typename StartupInfo, typename CharT, typename CreateProcessFn>
bool Start(CreateProcessFn createProcess, const CharT* program, CharT* commandLine, DWORD waitMs) {
    StartupInfo startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started = {};
    if (!createProcess(program, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                       &started)) {
        return false;
    }
    const ProcessHandles handles{KernelHandle(started.hProcess), KernelHandle(started.hThread)};
    if (waitMs != 0) WaitForSingleObject(handles.process.get(), waitMs);
    return true;
}

}  // namespace

bool StartProgram(const wchar_t* program, wchar_t* commandLine, DWORD waitMs) {
    return Start<STARTUPINFOW>(CreateProcessW, program, commandLine, waitMs);
}

bool StartProgramNarrow(char* commandLine, DWORD waitMs) {
    return Start<STARTUPINFOA>(CreateProcessA, static_cast<const char*>(nullptr), commandLine, waitMs);
}
