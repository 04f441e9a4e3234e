#include "engine/folder_acl_win.h"

#include "engine/file_ops.h"
#include "engine/product_names.h"
#include "engine/same_folder.h"
#include "platform/win_handles.h"

namespace {

// A folder's owner and DACL as GetFileSecurityW hands them over: a few
// hundred bytes for Windows' own folders; one that does not fit is not read,
// and counts against the folder.
constexpr DWORD kFolderDescriptorBytes = 2048;
struct FolderDescriptor {
    alignas(4) BYTE bytes[kFolderDescriptorBytes];
    DWORD size;  // 0: not read
};

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Sets the descriptor of `kind` on the item open as `item`, and on nothing
// else: this call never propagates to what a folder holds.
DWORD SetLocked(HANDLE item, LockedItem kind) {
    InstallFolderDescriptor descriptor;
    LockedItemDescriptor(kind, descriptor);
    const SECURITY_INFORMATION what = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                      (kind == LockedItem::InstallFolder ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                         : UNPROTECTED_DACL_SECURITY_INFORMATION);
    return SetKernelObjectSecurity(item, what, descriptor.bytes) ? ERROR_SUCCESS : GetLastError();
}

DWORD LockItem(WidePath& path, LockedItem kind, LockScope scope, bool listedAsFolder);

// Locks each item of the folder open as `folder` (at `path`), depth first.
// Links are left alone: they are neither changed nor followed.
DWORD LockContents(HANDLE folder, WidePath& path) {
    alignas(8) BYTE listing[4096];
    FILE_INFO_BY_HANDLE_CLASS query = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(folder, query, listing, sizeof listing)) {
        query = FileIdBothDirectoryInfo;
        for (size_t at = 0;;) {
            const FILE_ID_BOTH_DIR_INFO* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(listing + at);
            const size_t units = entry->FileNameLength / sizeof(wchar_t), length = path.size();
            const bool dots = units <= 2 && entry->FileName[0] == L'.' && (units == 1 || entry->FileName[1] == L'.');
            if (!dots && (entry->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                const bool isFolder = (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                const DWORD error =
                    path.push_back(L'\\') && path.append(entry->FileName, units)
                        ? LockItem(path, isFolder ? LockedItem::Folder : LockedItem::File, LockScope::Whole, isFolder)
                        : ERROR_FILENAME_EXCED_RANGE;
                path.truncate(length);
                if (error != ERROR_SUCCESS) return error;
            }
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
    const DWORD end = GetLastError();
    return end == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : end;
}

// Opens the item at `path` as itself and sets it. A folder is held without
// delete sharing while what it holds is set (nobody can swap it meanwhile);
// a file is opened for its permissions only, which no share mode stops. An
// item that is no longer what the listing showed (a link now, or a folder
// for a file) fails the lock.
DWORD LockItem(WidePath& path, LockedItem kind, LockScope scope, bool listedAsFolder) {
    const FileHandle item(CreateFileW(
        path.c_str(),
        READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES | (listedAsFolder ? FILE_LIST_DIRECTORY : 0),
        FILE_SHARE_READ | FILE_SHARE_WRITE | (listedAsFolder ? 0 : FILE_SHARE_DELETE), nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!item || !GetFileInformationByHandle(item.get(), &info)) return GetLastError();
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != listedAsFolder) {
        return ERROR_CANT_ACCESS_FILE;
    }
    const DWORD error = SetLocked(item.get(), kind);
    return error == ERROR_SUCCESS && listedAsFolder && scope == LockScope::Whole ? LockContents(item.get(), path)
                                                                                 : error;
}

void ReadFolderDescriptor(const wchar_t* folder, FolderDescriptor& out) {
    DWORD needed = 0;
    out.size = GetFileSecurityW(folder, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, out.bytes,
                                kFolderDescriptorBytes, &needed) &&
                       needed <= kFolderDescriptorBytes
                   ? needed
                   : 0;
}

}  // namespace

DWORD LockFolder(const wchar_t* folder, LockScope scope) {
    WidePath path;
    if (!path.assign(folder)) return ERROR_FILENAME_EXCED_RANGE;
    // Joined below with "\": without a final separator.
    while (path.size() > 3 && IsSeparator(path[path.size() - 1])) path.truncate(path.size() - 1);
    return LockItem(path, LockedItem::InstallFolder, scope, true);
}

DWORD LockDownInstallFolder(const wchar_t* folder, bool madeByThisRun) {
    const bool registered = ValueNamesFolder(kProductKey, kProductPathValue, folder, ProgramInFolder);
    return LockFolder(folder, InstallFolderLockScope(madeByThisRun, registered));
}

bool StandardUserMayMove(const wchar_t* folder, const uint8_t* installer, bool itself) {
    const bool onDrive = folder[0] != 0 && folder[1] == L':' && IsSeparator(folder[2]);
    if (!onDrive) return true;
    FolderDescriptor read[2];
    int current = 0;
    for (size_t i = 2;; ++i) {
        const bool end = folder[i] == 0;
        // A folder ends at a separator or at the end; the drive's root at its
        // separator.
        if ((end || IsSeparator(folder[i])) && (i == 2 || !IsSeparator(folder[i - 1]))) {
            WidePath prefix;
            if (!prefix.append(folder, i == 2 ? 3 : i)) return true;
            ReadFolderDescriptor(prefix.c_str(), read[current]);
            const FolderDescriptor& self = read[current];
            const FolderDescriptor& above = read[1 - current];
            // Only separators after it: the folder itself.
            bool last = true;
            for (size_t j = i; folder[j] != 0; ++j) last = last && IsSeparator(folder[j]);
            if (i != 2 &&
                (StandardUserMay(FolderMove::Within, above.bytes, above.size, installer) ||
                 ((itself || !last) && StandardUserMay(FolderMove::Itself, self.bytes, self.size, installer)))) {
                return true;
            }
            current = 1 - current;
        }
        if (end) return false;
    }
}

bool StandardUserMayMoveInstallFolder(const wchar_t* folder) {
    KernelHandle token;
    alignas(8) BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD bytes = 0;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.receive()) ||
        !GetTokenInformation(token.get(), TokenUser, user, sizeof user, &bytes)) {
        return true;
    }
    return StandardUserMayMove(folder, static_cast<const uint8_t*>(reinterpret_cast<TOKEN_USER*>(user)->User.Sid),
                               false);
}
