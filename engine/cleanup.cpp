#include "engine/cleanup.h"

#include <windows.h>
#include <shlobj.h>

#include "engine/file_ops.h"
#include "engine/held_walk.h"
#include "engine/install_dir_win.h"
#include "engine/install_manifest.h"
#include "engine/install_paths.h"
#include "engine/product_names.h"
#include "engine/safe_names.h"
#include "engine/same_folder.h"
#include "engine/shell_folders.h"
#include "engine/shortcuts.h"
#include "engine/uninstall_record.h"
#include "platform/codepage.h"
#include "platform/join_path.h"
#include "platform/win_handles.h"

namespace {

const wchar_t* const kRecordFiles[] = {kInnoUninstallLogName, kUninstallRecordName};

using KeyPath = BoundedString<wchar_t, 300>;

// The head of the record in `folder`; false when there is no record or it is
// shorter than its head.
bool ReadPreviousRecordHead(const wchar_t* folder, RecordHead& head) {
    for (const wchar_t* name : kRecordFiles) {
        WidePath path;
        if (!JoinPath(folder, name, path)) continue;
        if (!IsFile(path.c_str())) continue;

        FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        uint8_t bytes[kRecordHeadBytes] = {};
        DWORD got = 0;
        if (!file || !ReadFile(file.get(), bytes, sizeof bytes, &got, nullptr)) return false;
        return ParseRecordHead(bytes, got, head);
    }
    return false;
}

// An earlier installation of ours: its record or the product's program.
bool HoldsEarlierInstallation(const wchar_t* folder) {
    // The last mark, the product's program, is the manifest's: null here.
    static const wchar_t* const kMarks[] = {kInnoUninstallLogName, kUninstallRecordName, nullptr};
    for (const wchar_t* name : kMarks) {
        WidePath path;
        if (JoinPath(folder, name != nullptr ? name : Product.Program, path) && IsFile(path.c_str())) return true;
    }
    return false;
}

const char16_t* AsPortable(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

// A plain deletion (a key with sub-keys stays) of HKLM\`key`, only when its
// string value `value` names `folder`: the key's name came from a file in the
// folder, which may be anybody's, and must not reach another product's
// registration.
void DeleteKeyNamingFolder(const KeyPath& key, const wchar_t* value, const wchar_t* folder) {
    if (ValueNamesFolder(key.c_str(), value, folder, SameFolder)) {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), kMachineView, 0);
    }
}

// Deletes desktop\name when name is a plain file name and the link there
// starts a program directly in `folder` (as the uninstaller ties a program
// path to its folder). The name is any earlier file's data; the target is
// read from the link itself, since a standard user cannot write the
// all-users desktop, so what is read there is what is deleted.
void DeleteDesktopLink(const WidePath& desktop, const wchar_t* name, const wchar_t* folder) {
    WidePath path;
    wchar_t target[kPathUnits];
    if (IsPlainFileName(AsPortable(name)) && JoinPath(desktop.c_str(), name, path) &&
        ReadShellLinkTarget(path.c_str(), target) && CutPathInFolder(target, folder)) {
        DeleteFileW(path.c_str());
    }
}

bool EndsWithLnk(const wchar_t* name) {
    const size_t length = TextLength(name);
    return length > 4 && CompareStringOrdinal(name + length - 4, 4, L".lnk", 4, TRUE) == CSTR_EQUAL;
}

}  // namespace

void RemoveUninstallKeys(const wchar_t* name, const wchar_t* folder) {
    // Ours names its folder in InstallLocation, an Inno Setup installation's
    // "_is1" key in "Inno Setup: App Path".
    if (!IsChildKeyName(AsPortable(name))) return;
    KeyPath key;
    if (!JoinPath(kUninstallKeyPrefix, name, key)) return;
    DeleteKeyNamingFolder(key, kInstallLocationValue, folder);
    if (key.append(kInnoUninstallKeySuffix)) DeleteKeyNamingFolder(key, kInnoAppPathValue, folder);
}

void RemovePreviousUninstallKeys(const wchar_t* installDirWide) {
    RecordHead head;
    wchar_t name[kRecordNameBytes * 2];
    if (ReadPreviousRecordHead(installDirWide, head) &&
        From936ToWide(head.displayName, name, sizeof name / sizeof name[0])) {
        RemoveUninstallKeys(name, installDirWide);
    }
}

void RunDeleteList(const SlashInstallDir& installDir, const wchar_t* installDirWide, HANDLE top) {
    // The folder may be anybody's ("D:\Apps"): its "data" or "temp" are
    // cleared only when an earlier installation of ours is there.
    if (!HoldsEarlierInstallation(installDirWide)) return;
    const NameTable& list = Manifest.DeleteList;
    const size_t dirUnits = InstallDirUnits(installDir.text);
    for (int32_t i = 0; i < list.count; ++i) {
        const char* entry = list.entries[i];
        wchar_t wide[kPathUnits];
        if (!ComposeInstallPath(installDir.text, entry[0] == '/' ? entry + 1 : entry, wide)) continue;
        // Without its trailing separator, so a link in place of the folder is
        // seen as the link it is.
        size_t length = TextLength(wide);
        const bool tree = length > 0 && (wide[length - 1] == L'/' || wide[length - 1] == L'\\');
        if (tree) wide[--length] = 0;
        // Reached from the held folder, never through a link inside it.
        DeleteBelow(top, wide + dirUnits, tree ? HeldDelete::Tree : HeldDelete::File);
    }
}

void RemovePreviousDesktopLinks(const FinalInstallDir& installDir) {
    wchar_t folder[kPathUnits];
    RecordHead head;
    if (!From936ToWide(installDir.text, folder, kPathUnits) || !ReadPreviousRecordHead(folder, head)) return;

    wchar_t linkName[kRecordLinkBytes * 2];
    wchar_t displayName[kRecordNameBytes * 2];
    if (!From936ToWide(head.linkName, linkName, sizeof linkName / sizeof linkName[0]) ||
        !From936ToWide(head.displayName, displayName, sizeof displayName / sizeof displayName[0])) {
        return;
    }
    const WidePath desktop = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    if (desktop.empty()) return;

    // The link-name block is any earlier file's data: only a link is deleted.
    if (!IsInnoSetupLog(head) && EndsWithLnk(linkName)) DeleteDesktopLink(desktop, linkName, folder);
    BoundedString<wchar_t, kRecordNameBytes * 2 + 5> shortcut;
    if (displayName[0] != 0 && shortcut.assign(displayName) && shortcut.append(L".lnk")) {
        DeleteDesktopLink(desktop, shortcut.c_str(), folder);
    }
}
