#include "engine/folder_pin.h"

#include <utility>

#include "engine/folder_acl_win.h"
#include "engine/folder_rules_win.h"
#include "engine/install_log_win.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool FolderPin::Pin(const wchar_t* folder, Missing missing) {
    Release();
    unmade_ = false;
    const bool onDrive = ((folder[0] >= L'A' && folder[0] <= L'Z') || (folder[0] >= L'a' && folder[0] <= L'z')) &&
                         folder[1] == L':' && IsSeparator(folder[2]);
    if (!onDrive) {
        SetLastError(ERROR_BAD_PATHNAME);
        return false;
    }
    DWORD error = ERROR_SUCCESS;
    for (size_t i = 3; error == ERROR_SUCCESS; ++i) {
        const bool end = folder[i] == 0;
        // A folder ends at a separator or at the end (a doubled or final
        // separator ends none).
        if ((end || IsSeparator(folder[i])) && !IsSeparator(folder[i - 1])) {
            WidePath prefix;
            if (!prefix.append(folder, i) || count_ == kMaxFolders) {
                error = ERROR_FILENAME_EXCED_RANGE;
                break;
            }
            // Missing folders are made for an installation: a folder that
            // does not exist cannot be held, and the payload would make it
            // anyway.
            DWORD made = ERROR_SUCCESS;
            made_ = false;
            if (missing == Missing::Create && !IsFolder(prefix.c_str())) {
                made_ = CreateDirectoryW(prefix.c_str(), nullptr) != FALSE;
                if (!made_) made = GetLastError();
            }
            // List access takes part in sharing (an open for attributes alone
            // would not); no delete sharing, and opened as itself, not
            // through a link.
            FileHandle held(CreateFileW(prefix.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
            BY_HANDLE_FILE_INFORMATION info = {};
            if (!held) {
                error = GetLastError();
            } else if (!GetFileInformationByHandle(held.get(), &info) ||
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                error = ERROR_DIRECTORY;
            } else {
                held_[count_++] = std::move(held);
            }
            // Not there as a folder, and not made: its line names it with
            // the creation's error (183 when a file is in its place), as
            // CreateParentDirectories names a payload folder.
            if (error != ERROR_SUCCESS && made != ERROR_SUCCESS) {
                error = made;
                unmade_ = true;
                // In the worker's "/" form, as its payload paths are logged.
                for (wchar_t* c = prefix.writable(); *c != 0; ++c) {
                    if (*c == L'\\') *c = L'/';
                }
                LogDirectoryFailure(prefix.c_str(), made);
            }
        }
        if (end) break;
    }
    // Checked once all of them are held: from here on none can be swapped.
    // A folder above that a user without administrator rights may rename or
    // delete is refused as a link is: once we let go, that user could move
    // the installation away and put a folder of their own in its place.
    if (error == ERROR_SUCCESS &&
        (count_ == 0 || IsOrLiesUnderLink(folder) || StandardUserMayMoveInstallFolder(folder))) {
        error = ERROR_CANT_ACCESS_FILE;
    }
    if (error != ERROR_SUCCESS) {
        Release();
        SetLastError(error);
        return false;
    }
    return true;
}

void FolderPin::Release() {
    while (count_ != 0) held_[--count_].reset();
}
