#include "engine/folder_rules_win.h"

#include <windows.h>
#include <winioctl.h>

#include <cstring>

#include "engine/file_ops.h"
#include "engine/folder_rules.h"
#include "engine/install_dir.h"
#include "platform/codepage.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The reparse point `folder` as RefusesReparsePoint judges it: its tag and,
// for a mount point, the substitute name, both from its reparse data (opened
// as itself, never through it). Data that cannot be read is refused.
bool IsRefusedReparsePoint(const wchar_t* folder) {
    const FileHandle point(CreateFileW(folder, FILE_READ_ATTRIBUTES,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    alignas(8) uint8_t data[MAXIMUM_REPARSE_DATA_BUFFER_SIZE];
    DWORD got = 0;
    if (!point ||
        !DeviceIoControl(point.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data, sizeof data, &got, nullptr) ||
        got < sizeof(uint32_t)) {
        return true;
    }
    uint32_t tag;
    memcpy(&tag, data, sizeof tag);
    size_t offset = 0, units = 0;
    const bool named = tag == kReparseTagMountPoint && MountPointSubstituteName(data, got, offset, units);
    return RefusesReparsePoint(tag, named ? reinterpret_cast<const char16_t*>(data + offset) : nullptr, units);
}

}  // namespace

bool IsOrLiesUnderLink(const wchar_t* absolute) {
    // From the first folder below the drive down to the folder itself.
    for (size_t i = 3;; ++i) {
        if (absolute[i] != 0 && !IsSeparator(absolute[i])) continue;
        WidePath prefix;
        if (!prefix.append(absolute, i)) return true;
        const DWORD attributes = GetFileAttributesW(prefix.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return false;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && IsRefusedReparsePoint(prefix.c_str())) return true;
        if (absolute[i] == 0) return false;
    }
}

void ReportRefusedFolder(const char* reason) {
    char line[200] = "kavrin_setup: install folder refused, nothing is installed: ";
    size_t at = TextLength(line);
    for (size_t i = 0; reason[i] != 0 && at + 1 < sizeof line; ++i) line[at++] = reason[i];
    line[at] = 0;
    OutputDebugStringA(line);
}

const char* InstallFolderRefusal(const char* dir) {
    const FolderTextVerdict verdict = CheckFolderText(dir);
    if (verdict != FolderTextVerdict::Usable) return FolderTextVerdictReason(verdict);
    if (!(((dir[0] >= 'A' && dir[0] <= 'Z') || (dir[0] >= 'a' && dir[0] <= 'z')) && dir[1] == ':' &&
          (dir[2] == '\\' || dir[2] == '/'))) {
        return "the folder is not an absolute path on a drive";
    }
    if (IsDriveRoot(dir)) return "the folder is a drive's root";
    wchar_t wide[kPathUnits];
    if (!From936ToWide(dir, wide, kPathUnits)) return "the folder is longer than 259 characters";
    if (IsFile(wide)) return "the folder is an existing file";
    if (IsOrLiesUnderLink(wide)) return "the folder is or lies under a symbolic link or junction";
    return nullptr;
}

bool MakeFolderAbsolute(DirBytes& dir, FinalDots finalDots) {
    wchar_t given[kPathUnits], absolute[kPathUnits];
    char stored[kNameBytes];
    // Windows would drop a final dot or blank: such a text stays for the text
    // rules to refuse, unless its final dots are left to Windows.
    if (CheckFolderText(dir, finalDots) != FolderTextVerdict::Usable || !From936ToWide(dir, given, kPathUnits)) {
        return false;
    }
    const DWORD units = GetFullPathNameW(given, kPathUnits, absolute, nullptr);
    return units != 0 && units < kPathUnits && WideTo936(absolute, stored, kNameBytes) && StoreDir(dir, stored);
}

bool StoreCommandLineFolder(const wchar_t* argument, DirBytes& dir) {
    char narrow[kNameBytes];
    if (argument[0] == 0 || !WideTo936(argument, narrow, kNameBytes)) {
        ReportRefusedFolder("the folder argument is empty or longer than 259 bytes");
        return false;
    }
    ReplaceUnmappable(narrow);
    const FolderTextVerdict verdict = CheckFolderText(narrow);
    if (verdict != FolderTextVerdict::Usable) {
        ReportRefusedFolder(FolderTextVerdictReason(verdict));
        return false;
    }
    // "C:" alone would become the current folder of drive C: its root is meant.
    if (IsDriveRoot(narrow)) {
        ReportRefusedFolder("the folder is a drive's root");
        return false;
    }

    // Absolute before it is stored: the record, the registry and the links
    // must not depend on the folder the installer happened to start in.
    DirBytes stored = {};
    if (!StoreDir(stored, narrow) || !MakeFolderAbsolute(stored)) {
        ReportRefusedFolder("the absolute folder is longer than 259 bytes");
        return false;
    }
    if (const char* reason = InstallFolderRefusal(stored)) {
        ReportRefusedFolder(reason);
        return false;
    }
    return StoreDir(dir, stored);
}
