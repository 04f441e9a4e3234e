#include "start_program.h"

#include "platform/win_handles.h"

namespace {

// Shown normally, whatever show command this process was started with.
template <typename StartupInfo>
StartupInfo NormalStartupInfo() {
    StartupInfo info = {};
    info.cb = sizeof info;
    info.dwFlags = STARTF_USESHOWWINDOW;
    info.wShowWindow = SW_SHOWNORMAL;
    return info;
}

// Holds the started process's handles while waiting, then closes them.
void WaitAndRelease(const PROCESS_INFORMATION& started, DWORD waitMs) {
    const ProcessHandles handles{KernelHandle(started.hProcess), KernelHandle(started.hThread)};
    if (waitMs != 0) WaitForSingleObject(handles.process.get(), waitMs);
}

}  // namespace

bool StartProgram(const wchar_t* program, wchar_t* commandLine, DWORD waitMs) {
    STARTUPINFOW startup = NormalStartupInfo<STARTUPINFOW>();
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(program, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                        &started)) {
        return false;
    }
    WaitAndRelease(started, waitMs);
    return true;
}

bool StartProgramNarrow(char* commandLine, DWORD waitMs) {
    STARTUPINFOA startup = NormalStartupInfo<STARTUPINFOA>();
    PROCESS_INFORMATION started = {};
    if (!CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr, &startup,
                        &started)) {
        return false;
    }
    WaitAndRelease(started, waitMs);
    return true;
}
