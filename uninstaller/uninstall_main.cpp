// The product's uninstaller, "Uninstall.exe" in the install folder. It reads
// the uninstall record beside it and removes what the installer made: the
// payload files and their folders, the shell links, the registry entries,
// and at the next restart its own file and the emptied folder.
//
//   Uninstall.exe       asks once, then removes
//   Uninstall.exe -s    removes without any window ("/s" too, any letter case)
//
// Exit codes: 0 removed, 1 the user declined, 2 refused (no usable record
// beside the program, a record of another product's names, or a folder that
// is or lies under a link).
#include <windows.h>
#include <shellapi.h>

#include "engine/file_ops.h"
#include "engine/folder_pin.h"
#include "engine/folder_rules_win.h"
#include "platform/dll_search.h"
#include "uninstaller/close_product.h"
#include "uninstaller/product_record.h"
#include "uninstaller/remove_files.h"
#include "uninstaller/remove_registration.h"
#include "uninstaller/remove_shortcuts.h"
#include "uninstaller/uninstall_texts.h"

namespace {

enum ExitCode : int { kRemoved = 0, kDeclined = 1, kRefused = 2 };

bool IsQuietSwitch(const wchar_t* argument) {
    return CompareStringOrdinal(argument, -1, L"-s", -1, TRUE) == CSTR_EQUAL ||
           CompareStringOrdinal(argument, -1, L"/s", -1, TRUE) == CSTR_EQUAL;
}

// Any argument after the program's own name that is the quiet switch.
bool QuietRequested() {
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return false;
    bool quiet = false;
    for (int i = 1; i < count && !quiet; ++i) quiet = IsQuietSwitch(arguments[i]);
    LocalFree(arguments);
    return quiet;
}

// This program's file and its folder; false when the path does not fit.
bool OwnPaths(WidePath& self, WidePath& folder) {
    wchar_t path[kPathUnits];
    const DWORD length = GetModuleFileNameW(nullptr, path, kPathUnits);
    if (length == 0 || length >= kPathUnits || !self.assign(path) || !folder.assign(path)) return false;
    size_t cut = folder.size();
    while (cut > 0 && folder[cut - 1] != L'\\') --cut;
    if (cut <= 1) return false;
    folder.truncate(cut - 1);
    return true;
}

int Refuse(bool quiet, const wchar_t* reason) {
    if (!quiet) MessageBoxW(nullptr, reason, kUninstallTitle, MB_OK | MB_ICONERROR);
    return kRefused;
}

bool UserAgrees(const ProductNames& names) {
    BoundedString<wchar_t, 256> question;
    if (!question.assign(kConfirmBefore) || !question.append(names.displayName) || !question.append(kConfirmAfter)) {
        return false;
    }
    return MessageBoxW(nullptr, question.c_str(), kUninstallTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // It runs elevated from a folder the user may have chosen: no DLL is
    // taken from there.
    RestrictDllSearch();
    const bool quiet = QuietRequested();
    WidePath self, folder;
    // The folder is held still from its check to the end (no other program
    // can rename it and put a link in its place), and it and the folders
    // above it are no links, by the installer's own rule (IsOrLiesUnderLink):
    // what it installed into, this removes from.
    FolderPin pin;
    if (!OwnPaths(self, folder) || !pin.Pin(folder.c_str(), FolderPin::Missing::Refuse)) {
        return Refuse(quiet, kFolderRefused);
    }

    ProductNames names;
    switch (ReadProductNames(folder.c_str(), names)) {
        case RecordCheck::Usable:
            break;
        case RecordCheck::Missing:
            return Refuse(quiet, kRecordMissing);
        case RecordCheck::Malformed:
        case RecordCheck::Unsafe:
        case RecordCheck::Foreign:
            return Refuse(quiet, kRecordRefused);
    }
    if (!quiet && !UserAgrees(names)) return kDeclined;

    CloseRunningProduct();
    RemoveShortcuts(names);
    RemoveRegistration(names, folder.c_str());
    RemoveInstalledFiles(InstallFolder{folder.c_str(), pin.innermost(), self.c_str()});
    RemoveSelfAndFolderAtRestart(folder.c_str(), self.c_str());
    return kRemoved;
}
