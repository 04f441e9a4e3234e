#include "engine/folder_acl_win.h"

#include "engine/file_ops.h"
#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "engine/same_folder.h"
#include "platform/win_handles.h"

// Sets the descriptor of `kind` on the item open as `item`, and on nothing
// else: this call never propagates to what a folder holds.
DWORD LockProductItem(HANDLE item, LockedItem kind) {
    InstallFolderDescriptor descriptor;
    LockedItemDescriptor(kind, descriptor);
    const SECURITY_INFORMATION what = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                      (kind == LockedItem::InstallFolder ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                         : UNPROTECTED_DACL_SECURITY_INFORMATION);
    return SetKernelObjectSecurity(item, what, descriptor.bytes) ? ERROR_SUCCESS : GetLastError();
}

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

// Opens the item at `path` as itself and sets the descriptor of `kind` on
// it; for a folder with `walk`, then each item it holds, depth first. A
// folder is held without delete sharing while what it holds is set (nobody
// can swap it meanwhile); a file is opened for its permissions only, which no
// share mode stops. Links in a folder are left alone: neither changed nor
// followed. An item that is no longer what its folder listed (a link now, or
// a folder for a file) fails the lock.
DWORD LockItem(WidePath& path, LockedItem kind, bool walk) {
    const bool folder = kind != LockedItem::File;
    const FileHandle item(
        CreateFileW(path.c_str(),
                    READ_CONTROL | WRITE_DAC | WRITE_OWNER | FILE_READ_ATTRIBUTES | (folder ? FILE_LIST_DIRECTORY : 0),
                    FILE_SHARE_READ | FILE_SHARE_WRITE | (folder ? 0 : FILE_SHARE_DELETE), nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!item || !GetFileInformationByHandle(item.get(), &info)) return GetLastError();
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ||
        ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) != folder) {
        return ERROR_CANT_ACCESS_FILE;
    }
    DWORD error = LockProductItem(item.get(), kind);
    if (error != ERROR_SUCCESS || !folder || !walk) return error;

    alignas(8) BYTE listing[4096];
    FILE_INFO_BY_HANDLE_CLASS query = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(item.get(), query, listing, sizeof listing)) {
        query = FileIdBothDirectoryInfo;
        for (size_t at = 0;;) {
            const FILE_ID_BOTH_DIR_INFO* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(listing + at);
            const size_t units = entry->FileNameLength / sizeof(wchar_t), length = path.size();
            const bool dots = units <= 2 && entry->FileName[0] == L'.' && (units == 1 || entry->FileName[1] == L'.');
            if (!dots && (entry->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                error = path.push_back(L'\\') && path.append(entry->FileName, units)
                            ? LockItem(path,
                                       (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? LockedItem::Folder
                                                                                               : LockedItem::File,
                                       true)
                            : ERROR_FILENAME_EXCED_RANGE;
                path.truncate(length);
                if (error != ERROR_SUCCESS) return error;
            }
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
    error = GetLastError();
    return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
}

void ReadFolderDescriptor(const wchar_t* folder, FolderDescriptor& out) {
    // On success `size` holds the descriptor's bytes, at most the buffer's.
    if (!GetFileSecurityW(folder, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, out.bytes,
                          kFolderDescriptorBytes, &out.size)) {
        out.size = 0;
    }
}

// The product key's program path (written plain, as the installer writes it)
// lies directly in `folder`; a quoted or longer text names no folder of ours.
bool ProgramPathInFolder(const wchar_t* program, const wchar_t* folder) {
    WidePath path;
    return path.assign(program) && CutPathInFolder(path.writable(), folder);
}

}  // namespace

DWORD LockFolder(const wchar_t* folder, LockScope scope) {
    WidePath path;
    if (!path.assign(folder)) return ERROR_FILENAME_EXCED_RANGE;
    // Joined below with "\": without a final separator.
    while (path.size() > 3 && IsSeparator(path[path.size() - 1])) path.truncate(path.size() - 1);
    return LockItem(path, LockedItem::InstallFolder, scope == LockScope::Whole);
}

DWORD LockDownInstallFolder(const wchar_t* folder, bool madeByThisRun, LockScope& scope) {
    const bool registered = ValueNamesFolder(Product.ProductKey, Product.PathValue, folder, ProgramPathInFolder);
    scope = InstallFolderLockScope(madeByThisRun, registered);
    return LockFolder(folder, scope);
}

bool StandardUserMayMove(const wchar_t* folder, const uint8_t* installer, bool itself) {
    const bool onDrive = folder[0] != 0 && folder[1] == L':' && IsSeparator(folder[2]);
    if (!onDrive) return true;
    FolderDescriptor read[2];
    int current = 0;
    bool belowRoot = false;  // a folder below the drive's root has been read
    for (size_t i = 2;; ++i) {
        const bool end = folder[i] == 0;
        // A folder ends at a separator or at the end; the drive's root at its
        // separator.
        if ((end || IsSeparator(folder[i])) && (i == 2 || !IsSeparator(folder[i - 1]))) {
            WidePath prefix;
            if (!prefix.append(folder, i == 2 ? 3 : i)) return true;
            ReadFolderDescriptor(prefix.c_str(), read[current]);
            const FolderDescriptor& above = read[1 - current];
            // The folder above: what it holds, and (below the root, now
            // known not to be the last) itself.
            if (i != 2 && (StandardUserMay(FolderMove::Within, above.bytes, above.size, installer) ||
                           (belowRoot && StandardUserMay(FolderMove::Itself, above.bytes, above.size, installer)))) {
                return true;
            }
            belowRoot = i != 2;
            current = 1 - current;
        }
        if (end) break;
    }
    const FolderDescriptor& last = read[1 - current];
    return itself && belowRoot && StandardUserMay(FolderMove::Itself, last.bytes, last.size, installer);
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
