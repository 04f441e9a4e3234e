#include "engine/install_worker.h"

#include <stdint.h>
#include <string.h>

#include "engine/cleanup.h"
#include "engine/command_text.h"
#include "engine/file_ops.h"
#include "engine/folder_acl_win.h"
#include "engine/folder_pin.h"
#include "engine/held_walk.h"
#include "engine/install_dir.h"
#include "engine/install_dir_win.h"
#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/install_paths.h"
#include "engine/install_run.h"
#include "engine/post_install.h"
#include "engine/product_names.h"
#include "engine/registry_plan_win.h"
#include "engine/run_values.h"
#include "engine/shortcuts.h"
#include "engine/trusted_files.h"
#include "engine/uninstall_record_win.h"
#include "platform/codepage.h"
#include "platform/win_handles.h"

namespace {

constexpr DWORD kPauseAfterDeleteListMs = 1000;

HANDLE g_installDoneWake = nullptr;

using NarrowPath = BoundedString<char, kNameBytes>;

// The desktop, Quick Launch and taskbar shortcuts, when the user or the run
// mode asks for them.
void RunShortcutTrio(const FinalInstallDir& installDir) {
    // Deletes the desktop shortcut named by the record now in the folder, so
    // the next step creates it afresh.
    RemovePreviousDesktopLinks(installDir);
    CreateDesktopAndTaskbarShortcuts(installDir);
    LaunchIconAnimation(installDir);
}

// The install-event report commands, after the payload is on disk: the
// re-install table when an earlier installation of the maker's software
// registered its key (the parent of the product's own), else the
// first-install table. Each command is the folder + entry, its program path
// quoted when it has a blank.
void RunInstallReports(const SlashInstallDir& installDir) {
    RegKey maker;
    const bool earlier = RegOpenKeyExW(HKEY_LOCAL_MACHINE, Product.MakerKey, 0, KEY_READ | kMachineView,
                                       maker.receive()) == ERROR_SUCCESS;
    maker.reset();
    const NameTable& reports = earlier ? Manifest.ReinstallReports : Manifest.FirstInstallReports;

    NarrowPath dir;  // installDir without its trailing "/"
    if (!dir.assign(installDir.text)) return;
    if (!dir.empty() && dir[dir.size() - 1] == '/') dir.truncate(dir.size() - 1);
    for (int32_t i = 0; i < reports.count; ++i) {
        const char* entry = reports.entries[i];
        NarrowPath command;
        wchar_t wide[kPathUnits];
        if (!AppendQuotedCommand(command, dir.c_str(), '/', entry) ||
            !From936ToWide(command.c_str(), wide, kPathUnits)) {
            LogSkippedEntry(entry);
            continue;
        }
        size_t programLength = 0;
        while (entry[programLength] != 0 && entry[programLength] != ' ') ++programLength;
        wchar_t program[kPathUnits];
        const FileHandle held = OpenTrustedInstalledFile(installDir.text, entry, programLength, program);
        if (held) RunAndWait(wide);
    }
}

// The question, when there is one, is asked here on the worker thread, after
// the offers: the whole installation is on disk by then.
bool ShortcutsWanted(const InstallRun& run) {
    switch (run.shortcuts) {
        case ShortcutChoice::Make:
            return true;
        case ShortcutChoice::AskAfterInstall:
            return run.askShortcuts != nullptr && run.askShortcuts();
        case ShortcutChoice::Skip:
            break;
    }
    return false;
}

// The worker's own copy of its run description: the thread that starts it
// may return (and its description go) before the worker reads a choice.
InstallRun g_startedRun;

}  // namespace

// Writes every payload entry and records which ones this run wrote. A file
// that cannot be written gets a line in the folder-failure format, and so
// does a folder that cannot be created, with its own error.
DWORD ExtractPayload(const SlashInstallDir& installDir, HANDLE top, HeldFolders::Existing existing) {
    const NameTable& payload = Manifest.PayloadList;
    const size_t dirUnits = InstallDirUnits(installDir.text);
    // The folders of one entry stay held for the entries after it in them.
    HeldFolders walk(top, HeldFolders::Missing::Create, existing);
    DWORD lastFailure = ERROR_SUCCESS;
    for (int32_t i = 0; i < payload.count; ++i) {
        wchar_t path[kPathUnits];
        if (!ComposeInstallPath(installDir.text, payload.entries[i], path)) {
            lastFailure = ERROR_FILENAME_EXCED_RANGE;
            continue;
        }
        // A link planted inside the folder ("config" to a system folder), or
        // a hard link as the file, would carry the write elsewhere: nothing
        // is written through one.
        DWORD error = ERROR_SUCCESS;
        size_t unmade = 0;
        FileHandle file = walk.Create(path + dirUnits, error, unmade);
        if (file) error = WriteResourceTo(file.get(), static_cast<WORD>(kPayloadFirstId + i), L"IKV");
        if (error == ERROR_SUCCESS) {
            MarkPayloadWritten(i);
            continue;
        }
        // A folder that could not be made is named itself; the ones after it
        // were not tried.
        if (unmade != 0) path[dirUnits + unmade] = 0;
        LogDirectoryFailure(path, error);
        lastFailure = error;
    }
    if (lastFailure != ERROR_SUCCESS) InstallResult = InstallOutcome::PayloadIncomplete;
    return lastFailure;
}

int InstallWorker(const InstallRun& run) {
    // One log per run, begun here so that the lines of every step stay.
    InstallLog(InstallLog::Mode::StartAfresh);
    ForgetWrittenPayload();

    // The worker's forms of the run's folder, each made once: the "/" form
    // (and the "\" form in UTF-16) here, for every step until the reports
    // have run; the final form after them.
    SlashInstallDir installDir;
    WidePath installDirWide;
    NormalizeInstallDir(run.installDir, installDir, installDirWide);
    // Until the worker ends nobody can rename the folder, or a folder above
    // it, and put a link to somebody else's folder in its place: what is
    // deleted, written, started and loaded below stays inside it.
    FolderPin pin;
    bool pinned = pin.Pin(installDirWide.c_str());
    DWORD pinFailure = pinned ? ERROR_SUCCESS : GetLastError();
    // Before anything is deleted or written: no standard user may replace
    // what an administrator later runs from it (Uninstall.exe), nor plant a
    // DLL beside the programs started below. A folder that cannot be locked
    // is treated as one the pin refuses: nothing happens in it, and the line
    // below names it with the lock's error.
    LockScope scope = LockScope::Whole;
    if (pinned) {
        pinFailure = LockDownInstallFolder(installDirWide.c_str(), pin.made(), scope);
        pinned = pinFailure == ERROR_SUCCESS;
    }
    if (pinned) {
        // The earlier record is read before the delete list removes it.
        RemovePreviousUninstallKeys(installDirWide.c_str());
        RunDeleteList(installDir, installDirWide.c_str(), pin.innermost());
        Sleep(kPauseAfterDeleteListMs);
        InstallResult = InstallOutcome::Installed;  // until a payload entry fails
    }

    // In a folder that is not ours the product's items are made afresh.
    const HeldFolders::Existing existing =
        scope == LockScope::FolderOnly ? HeldFolders::Existing::Afresh : HeldFolders::Existing::Keep;
    const DWORD extractFailure = pinned ? ExtractPayload(installDir, pin.innermost(), existing) : pinFailure;
    if (AnyPayloadWritten()) {
        RunInstallReports(installDir);
        FinalInstallDir finalDir;
        FinalizeInstallDir(installDir, finalDir);
        WriteUninstallRecord(installDirWide.c_str());
        CreateStartMenuShortcuts(finalDir);
        RegisterProduct(finalDir, run.runAtStartup != 0);
        WriteSalesId(finalDir, pin.innermost(), existing);
        RunOfferSteps(finalDir, run);
        if (ShortcutsWanted(run)) RunShortcutTrio(finalDir);
    } else if (!pin.unmade()) {
        // Nothing of the product is on disk: no record, links, registration
        // or started program may point at the folder. The line names it with
        // the last failure (a folder that could not be made has had its own).
        LogDirectoryFailure(installDirWide.c_str(), extractFailure);
    }

    InstallDone.store(true, std::memory_order_release);
    if (g_installDoneWake != nullptr) SetEvent(g_installDoneWake);
    return 0;
}

void WakeOnInstallDone(HANDLE event) { g_installDoneWake = event; }

namespace {

DWORD WINAPI InstallWorkerThread(void*) { return static_cast<DWORD>(InstallWorker(g_startedRun)); }

}  // namespace

void StartInstallWorker(const InstallRun& run) {
    g_startedRun = run;
    // Nothing waits on the thread itself, only on InstallDone. Should no
    // thread be available, the worker runs right here, so whoever waits for
    // InstallDone is never left waiting for ever.
    KernelHandle worker(CreateThread(nullptr, 0, InstallWorkerThread, nullptr, 0, nullptr));
    if (!worker) InstallWorker(g_startedRun);
}
