#include "install_worker.h"

#include <stdint.h>

#include "engine/cleanup.h"
#include "engine/command_text.h"
#include "engine/file_ops.h"
#include "engine/install_log.h"
#include "engine/install_paths.h"
#include "engine/post_install.h"
#include "engine/record_writer.h"
#include "engine/registry_writer.h"
#include "engine/shortcuts.h"
#include "install_dir.h"
#include "install_manifest.h"
#include "platform/codepage.h"
#include "platform/win_handles.h"
#include "startup/install_dir_win.h"
#include "startup/run_values.h"

namespace {

constexpr DWORD kPauseAfterDeleteListMs = 1000;

HANDLE installDoneWake = nullptr;

using NarrowPath = BoundedString<char, kNameBytes>;

void EnsureTrailingSlash() {
    NarrowPath dir;
    if (dir.assign(Manifest.InstallDir) && !dir.empty() && dir[dir.size() - 1] != '/' && dir.push_back('/')) {
        StoreDir(Manifest.InstallDir, dir.c_str());
    }
}

// The desktop, Quick Launch and taskbar shortcuts, when the user or the run
// mode asks for them.
void RunShortcutTrio() {
    // Deletes the desktop shortcut named by the record now in the folder, so
    // the next step creates it afresh.
    RemovePreviousDesktopLinks();
    CreateDesktopAndTaskbarShortcuts();
    LaunchIconAnimation();
}

// The install-event report commands, after the payload is on disk: the
// re-install table when an earlier installation of the maker's software
// registered "SOFTWARE\tovel", else the first-install table. Each command is
// InstallDir + entry, its program path quoted when it has a blank.
void RunInstallReports() {
    RegKey maker;
    const bool earlier = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\tovel", 0, KEY_READ | kMachineView,
                                       maker.receive()) == ERROR_SUCCESS;
    maker.reset();
    const NameTable& reports = earlier ? Manifest.ReinstallReports : Manifest.FirstInstallReports;

    NarrowPath dir;  // InstallDir without its trailing "/"
    if (!dir.assign(Manifest.InstallDir)) return;
    if (!dir.empty() && dir[dir.size() - 1] == '/') dir.truncate(dir.size() - 1);
    for (int32_t i = 0; i < reports.count; ++i) {
        NarrowPath command;
        wchar_t wide[kPathUnits];
        if (!AppendQuotedCommand(command, dir.c_str(), '/', reports.entries[i]) ||
            !From936ToWide(command.c_str(), wide, kPathUnits)) {
            LogSkippedEntry(reports.entries[i]);
            continue;
        }
        RunAndWait(wide);
    }
}

bool ShortcutsWanted(int shortcutsAllowed) {
    // With both build switches set the post-install options dialog decides.
    // That dialog belongs to the wizard, which this build does not have, so
    // such a build makes no shortcuts; the shipped switches are both 0.
    if (Offers.SilentByDefault != 0 && Offers.AskPostInstallOptions != 0) return false;
    return Manifest.CreateShortcuts != 0 && shortcutsAllowed != 0;
}

}  // namespace

void ExtractPayload() {
    const NameTable& payload = Manifest.PayloadList;
    for (int32_t i = 0; i < payload.count; ++i) {
        wchar_t path[kPathUnits];
        if (!ComposeInstallPath(payload.entries[i], path)) continue;
        CreateParentDirectories(path);
        ExtractResourceToFile(static_cast<WORD>(kPayloadFirstId + i), L"IKV", path);
    }
}

int InstallWorker(int shortcutsAllowed) {
    WidePath installDirWide;
    NormalizeInstallDir(installDirWide);
    // The earlier record is read before the delete list removes it.
    RemovePreviousUninstallKeys(installDirWide.c_str());
    RunDeleteList();
    Sleep(kPauseAfterDeleteListMs);

    EnsureTrailingSlash();
    ExtractPayload();
    RunInstallReports();

    FinalizeInstallDir();
    WriteUninstallRecord(installDirWide.c_str());
    CreateStartMenuShortcuts();
    RegisterProduct();
    WriteSalesId(installDirWide.c_str());
    RunOfferSteps();

    if (ShortcutsWanted(shortcutsAllowed)) RunShortcutTrio();

    InstallDone.store(true, std::memory_order_release);
    if (installDoneWake != nullptr) SetEvent(installDoneWake);
    return 0;
}

void WakeOnInstallDone(HANDLE event) { installDoneWake = event; }

DWORD WINAPI InstallWorkerThread(void* shortcutsAllowed) {
    return static_cast<DWORD>(InstallWorker(static_cast<int>(reinterpret_cast<intptr_t>(shortcutsAllowed))));
}
