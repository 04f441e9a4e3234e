#include "startup/run_modes.h"

#include <windows.h>

#include "engine/folder_rules_win.h"
#include "engine/install_dir.h"
#include "engine/install_dir_win.h"
#include "engine/install_manifest.h"
#include "engine/install_worker.h"
#include "engine/post_install.h"
#include "engine/run_values.h"
#include "engine/usage_report.h"
#include "platform/codepage.h"
#include "platform/win_handles.h"
#include "startup/command_line.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_run.h"

namespace {

// The exit code: kExitCode for the wizard and for a silent install that did
// its work. A silent install that did not says why (the install log, or for
// a refused folder the debugger output, has the details): kExitFolderRefused
// when the folder was refused, or could not be made or held (nothing
// written), kExitPayloadIncomplete when a payload entry could not be written.
constexpr int kExitCode = 2;
constexpr int kExitFolderRefused = 3;
constexpr int kExitPayloadIncomplete = 1;
constexpr DWORD kPollInstallDoneMs = 1000;

// All arguments, each followed by one blank, to the debugger output.
void WriteJoinedArguments(int argc, const wchar_t* const* argv) {
    size_t units = 1;
    for (int i = 0; i < argc; ++i) units += TextLength(argv[i]) + 1;
    wchar_t* joined = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, units * sizeof(wchar_t)));
    if (joined == nullptr) return;
    size_t at = 0;
    for (int i = 0; i < argc; ++i) {
        for (const wchar_t* p = argv[i]; *p != 0; ++p) joined[at++] = *p;
        joined[at++] = L' ';
    }
    joined[at] = 0;
    OutputDebugStringW(joined);
    HeapFree(GetProcessHeap(), 0, joined);
}

// Runs the worker on its own thread with run and polls InstallDone every
// 1000 ms, as the wizard's timer does; the worker's event ends a poll early,
// so the process does not idle up to a second after the work is done.
void InstallAndWait(const InstallRun& run) {
    // Never closed: the worker sets it after publishing InstallDone, which may
    // be after this thread has stopped waiting.
    const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    WakeOnInstallDone(done);
    StartInstallWorker(run);
    while (!InstallDone.load(std::memory_order_acquire)) {
        if (done != nullptr) {
            WaitForSingleObject(done, kPollInstallDoneMs);
        } else {
            Sleep(kPollInstallDoneMs);
        }
    }
}

// A silent run never writes the start-up Run value; shortcutsAllowed comes
// from the six-argument form, else 1.
InstallRun SilentRun(int shortcutsAllowed) {
    InstallRun run = DefaultInstallRun();
    run.runAtStartup = 0;
    SettleShortcuts(run, shortcutsAllowed);
    return run;
}

void ReportStart() { ReportUsageEvent("Ver", Manifest.StartInstallEvent); }

void RunSilentWithFolder(RunForm form, const wchar_t* const* argv) {
    const char16_t* const* args = reinterpret_cast<const char16_t* const*>(argv);
    ReportStart();
    InstallRun run = SilentRun(form == RunForm::SilentFull ? ParseDecimal(args[kShortcutsArgument]) : 1);
    if (!StoreCommandLineFolder(argv[kFolderArgument], run.installDir)) return;
    InstallAndWait(run);
    const bool launch =
        form == RunForm::SilentFolderOnly ? Manifest.LaunchAfterInstall != 0 : ParseDecimal(args[kLaunchArgument]) == 1;
    if (launch) LaunchInstalledProgram(run.installDir);
}

// The two default-folder forms differ only in when the start event goes out.
void RunSilentDefaultFolder(RunForm form) {
    InstallRun run = SilentRun(1);
    if (form == RunForm::SilentByBuildSwitch) {
        ReportStart();
        ResolveInstallDir(Manifest.InstallDir, run.installDir);
    } else {
        ResolveInstallDir(Manifest.InstallDir, run.installDir);
        ReportStart();
    }
    if (const char* reason = InstallFolderRefusal(run.installDir)) {
        ReportRefusedFolder(reason);
        return;
    }
    InstallAndWait(run);
    if (Manifest.LaunchAfterInstall != 0) LaunchInstalledProgram(run.installDir);
}

}  // namespace

int RunInstaller(int argc, const wchar_t* const* argv) {
    WriteJoinedArguments(argc, argv);
    const RunForm form =
        ClassifyCommandLine(argc, reinterpret_cast<const char16_t* const*>(argv), Offers.SilentByDefault != 0);
    switch (form) {
        case RunForm::SilentFull:
        case RunForm::SilentWithLaunch:
        case RunForm::SilentFolderOnly:
            RunSilentWithFolder(form, argv);
            break;
        case RunForm::SilentByBuildSwitch:
        case RunForm::SilentSwitchOnly:
            RunSilentDefaultFolder(form);
            break;
        case RunForm::Wizard:
            RunWizard();
            return kExitCode;
    }
    // A silent form: what the worker achieved, or the refused folder.
    static_assert(kExitFolderRefused - static_cast<int>(InstallOutcome::Installed) == kExitCode &&
                  kExitFolderRefused - static_cast<int>(InstallOutcome::PayloadIncomplete) == kExitPayloadIncomplete);
    return kExitFolderRefused - static_cast<int>(InstallResult);
}
