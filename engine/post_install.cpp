#include "post_install.h"

#include "engine/file_ops.h"
#include "install_manifest.h"
#include "platform/codepage.h"
#include "platform/win_handles.h"

void LaunchInstalledProgram(const wchar_t* fileName) {
    wchar_t dir[kPathUnits];
    WidePath program;
    if (!From936ToWide(Manifest.InstallDir, dir, kPathUnits) || !program.assign(dir) || !program.push_back(L'\\') ||
        !program.append(fileName)) {
        return;
    }
    STARTUPINFOW startup = NormalStartupInfo();
    PROCESS_INFORMATION started = {};
    if (CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                       &startup, &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}
