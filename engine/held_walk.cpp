#include "engine/held_walk.h"

#include <winternl.h>

#include <utility>

#include "engine/folder_acl_win.h"
#include "platform/win_handles.h"

// ntdll's; winternl.h declares their types but not these functions.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine, PVOID apcContext,
                                               PIO_STATUS_BLOCK status, PVOID buffer, ULONG length,
                                               FILE_INFORMATION_CLASS kind, BOOLEAN singleEntry, PUNICODE_STRING mask,
                                               BOOLEAN restartScan);

namespace {

constexpr NTSTATUS kNameNotFound = static_cast<NTSTATUS>(0xC0000034L);  // STATUS_OBJECT_NAME_NOT_FOUND
constexpr ULONG kShareNoDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Opens (or makes, as `disposition` says) the first `units` UTF-16 units of
// `name` inside the folder of `folder`, as itself (a link is not followed).
// `out` is invalid on failure, and the system's status is the answer.
NTSTATUS OpenInside(HANDLE folder, const wchar_t* name, size_t units, ACCESS_MASK access, ULONG share,
                    ULONG disposition, ULONG options, FileHandle& out) {
    UNICODE_STRING text;
    text.Length = text.MaximumLength = static_cast<USHORT>(units * sizeof(wchar_t));
    text.Buffer = const_cast<wchar_t*>(name);
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status = {};
    HANDLE opened = INVALID_HANDLE_VALUE;
    const NTSTATUS result = NtCreateFile(
        &opened, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &status, nullptr, 0, share, disposition,
        options | FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    out = FileHandle(NT_SUCCESS(result) ? opened : INVALID_HANDLE_VALUE);
    return result;
}

// The same, opened for listing and deleting and held: no delete sharing, so
// while held, it cannot be renamed or deleted by others where the system
// enforces sharing. Invalid on failure.
FileHandle OpenInside(HANDLE folder, const wchar_t* name, size_t units, ACCESS_MASK access) {
    FileHandle opened;
    OpenInside(folder, name, units, access, kShareNoDelete, FILE_OPEN, 0, opened);
    return opened;
}

// The attributes of the item held by `item`; 0 (no directory, no link)
// when they cannot be read.
DWORD Attributes(HANDLE item) {
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(item, &info) ? info.dwFileAttributes : 0;
}

constexpr DWORD kLink = FILE_ATTRIBUTE_REPARSE_POINT;
constexpr DWORD kFolder = FILE_ATTRIBUTE_DIRECTORY;

// "\\?\" and a 259-unit path.
using FinalPath = BoundedString<wchar_t, kPathUnits + 4>;

// Where the item held by `item` really is; false when the system cannot say
// or the path does not fit.
bool FinalPathOf(HANDLE item, FinalPath& out) {
    wchar_t path[kPathUnits + 4];
    const DWORD units = GetFinalPathNameByHandleW(item, path, kPathUnits + 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    return units != 0 && units < kPathUnits + 4 && out.assign(path);
}

// `path` followed by "\" and the first `units` units of `relative`, its
// separators as "\"; false when that does not fit (path then unspecified).
bool AppendRelative(FinalPath& path, const wchar_t* relative, size_t units) {
    bool fits = path.push_back(L'\\');
    for (size_t i = 0; fits && i < units; ++i) fits = path.push_back(IsSeparator(relative[i]) ? L'\\' : relative[i]);
    return fits;
}

// The item held by `item` is the one named `expected`: it was not reached
// through a link. Windows opens a link as itself (its attributes say so);
// Wine follows a link to a folder or file even when asked not to, and then
// the item's final path is the link target's.
bool IsAt(HANDLE item, const FinalPath& expected) {
    FinalPath actual;
    return FinalPathOf(item, actual) &&
           CompareStringOrdinal(actual.c_str(), -1, expected.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The entry `name` (`units` UTF-16 units) of the held folder `folder`, as
// the folder lists it now, is what `item` holds: the same file id, and a
// link exactly when the item is one itself. Windows opens a link as itself,
// so there this agrees with IsAt. Wine follows a link when it opens one and
// works out the final path only when asked, so a folder swapped for a link
// and back between the open and IsAt passes IsAt; it fails here, since the
// link's target has another id than the folder listed, and a link listed now
// is no link in Wine's handle. False when the listing cannot be read.
bool IsListedAs(HANDLE folder, const wchar_t* name, size_t units, HANDLE item) {
    BY_HANDLE_FILE_INFORMATION held;
    if (!GetFileInformationByHandle(item, &held)) return false;
    // A handle of its own: a listing's name mask is fixed by its handle's
    // first query. Sharing delete, as the folder may be held for its own
    // deletion.
    FileHandle listing;
    OpenInside(folder, L"", 0, FILE_LIST_DIRECTORY, kShareNoDelete | FILE_SHARE_DELETE, FILE_OPEN, 0, listing);
    if (!listing) return false;
    alignas(8) unsigned char buffer[sizeof(FILE_ID_BOTH_DIR_INFORMATION) + kPathUnits * sizeof(wchar_t)];
    UNICODE_STRING mask;
    mask.Length = mask.MaximumLength = static_cast<USHORT>(units * sizeof(wchar_t));
    mask.Buffer = const_cast<wchar_t*>(name);
    IO_STATUS_BLOCK status = {};
    if (!NT_SUCCESS(NtQueryDirectoryFile(listing.get(), nullptr, nullptr, nullptr, &status, buffer, sizeof buffer,
                                         FileIdBothDirectoryInformation, TRUE, &mask, TRUE))) {
        return false;
    }
    const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFORMATION*>(buffer);
    const ULONGLONG id = ULONGLONG{held.nFileIndexHigh} << 32 | held.nFileIndexLow;
    return static_cast<ULONGLONG>(entry->FileId.QuadPart) == id &&
           ((entry->FileAttributes ^ held.dwFileAttributes) & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// `item`, opened as `name` inside `folder`, is that entry as named
// `expected` and as the folder lists it now.
bool IsReached(HANDLE folder, const wchar_t* name, size_t units, HANDLE item, const FinalPath& expected) {
    return IsAt(item, expected) && IsListedAs(folder, name, units, item);
}

// Opens the entry `name` (`units` units) of the held folder `folder`, as
// itself, and checks that it is the entry named `expected` as the folder
// lists it now and of the kind `kind` asks for (FILE_DIRECTORY_FILE: a
// folder, FILE_NON_DIRECTORY_FILE: a file); or, when it is missing and
// `create`, makes it of that kind (`made` then says so, also when that
// failed), and the handle holds what was made. ERROR_SUCCESS with `out`
// holding it; else `out` is invalid and the reason is ERROR_CANT_ACCESS_FILE
// for a link or an entry other than the one listed, ERROR_ALREADY_EXISTS for
// a file where a folder belongs (as a folder's creation fails),
// ERROR_ACCESS_DENIED for a folder where a file belongs (as writing one
// fails), or the system's error.
DWORD OpenEntry(HANDLE folder, const wchar_t* name, size_t units, const FinalPath& expected, ACCESS_MASK access,
                ULONG share, ULONG kind, bool create, FileHandle& out, bool& made) {
    made = false;
    NTSTATUS status = OpenInside(folder, name, units, access, share, FILE_OPEN, 0, out);
    if (status == kNameNotFound && create) {
        made = true;
        status = OpenInside(folder, name, units, access, share, FILE_CREATE, kind, out);
    } else if (out) {
        const DWORD attributes = Attributes(out.get());
        const bool wantFolder = kind == FILE_DIRECTORY_FILE;
        DWORD error = ERROR_SUCCESS;
        if ((attributes & kLink) != 0 || !IsReached(folder, name, units, out.get(), expected)) {
            error = ERROR_CANT_ACCESS_FILE;
        } else if (((attributes & kFolder) != 0) != wantFolder) {
            error = wantFolder ? ERROR_ALREADY_EXISTS : ERROR_ACCESS_DENIED;
        }
        if (error != ERROR_SUCCESS) out.reset();
        return error;
    }
    return NT_SUCCESS(status) ? ERROR_SUCCESS : RtlNtStatusToDosError(status);
}

bool MarkForDeletion(HANDLE item) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(item, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

// Deletes the entry `name` (`units` units) of the held folder `folder`,
// reached as itself at `expected`, when it is of the kind asked for.
bool DeleteInside(HANDLE folder, const wchar_t* name, size_t units, const FinalPath& expected, HeldDelete what) {
    FileHandle item = OpenInside(folder, name, units, DELETE | (what == HeldDelete::Tree ? FILE_LIST_DIRECTORY : 0));
    if (!item || !IsReached(folder, name, units, item.get(), expected)) return false;
    const DWORD attributes = Attributes(item.get());
    const bool link = (attributes & kLink) != 0;
    const bool realFolder = (attributes & kFolder) != 0 && !link;
    if (!link && realFolder != (what != HeldDelete::File)) return false;
    if (realFolder && what == HeldDelete::Tree) {
        DeleteHeldTree(item.get());
        return true;
    }
    return MarkForDeletion(item.get());
}

// True when the current folder is `path` ("\\?\X:\..." as the system gives
// a final path) or lies inside it.
bool CurrentFolderInside(const FinalPath& path) {
    wchar_t current[kPathUnits];
    const DWORD units = GetCurrentDirectoryW(kPathUnits, current);
    if (path.size() < 4) return false;
    const size_t length = path.size() - 4;
    if (units == 0 || units >= kPathUnits || units < length) return false;
    if (units > length && current[length] != L'\\') return false;
    return CompareStringOrdinal(path.c_str() + 4, static_cast<int>(length), current, static_cast<int>(length), TRUE) ==
           CSTR_EQUAL;
}

}  // namespace

void DeleteHeldTree(HANDLE folder) {
    FinalPath path;
    if (!FinalPathOf(folder, path)) return;
    // Listed through the held handle, which pins this folder and everything
    // above it; each child is opened inside it as itself and must be the
    // entry listed before it goes.
    alignas(8) BYTE listing[2048];
    FILE_INFO_BY_HANDLE_CLASS query = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(folder, query, listing, sizeof listing)) {
        query = FileIdBothDirectoryInfo;
        for (size_t at = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(listing + at);
            const wchar_t* name = entry->FileName;
            const size_t units = entry->FileNameLength / sizeof(wchar_t);
            const bool dots = name[0] == L'.' && (units == 1 || (units == 2 && name[1] == L'.'));
            FinalPath child = path;
            // A folder as listed goes with its contents; anything else, a link
            // too, goes as itself.
            const HeldDelete kind =
                (entry->FileAttributes & (kFolder | kLink)) == kFolder ? HeldDelete::Tree : HeldDelete::File;
            if (!dots && AppendRelative(child, name, units)) DeleteInside(folder, name, units, child, kind);
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
    }
    // A current folder inside the tree would keep it in use.
    if (CurrentFolderInside(path)) {
        wchar_t system[kPathUnits];
        const UINT units = GetSystemDirectoryW(system, kPathUnits);
        if (units > 0 && units < kPathUnits) SetCurrentDirectoryW(system);
    }
    MarkForDeletion(folder);
}

bool DeleteBelow(HANDLE top, const wchar_t* relative, HeldDelete what) {
    HeldFolders walk(top, HeldFolders::Missing::Refuse);
    DWORD error = 0;
    size_t unmade = 0;
    const HANDLE folder = walk.Reach(relative, error, unmade);
    if (folder == nullptr) return false;
    const size_t length = TextLength(relative);
    size_t start = length;
    while (start > 0 && !IsSeparator(relative[start - 1])) --start;
    FinalPath expected;
    return start < length && FinalPathOf(top, expected) && AppendRelative(expected, relative, length) &&
           DeleteInside(folder, relative + start, length - start, expected, what);
}

HeldFolders::HeldFolders(HANDLE top, Missing missing, Existing existing)
    : top_(top), missing_(missing), existing_(existing) {
    if (!FinalPathOf(top, topPath_)) topPath_.clear();
}

void HeldFolders::Release(size_t keep) {
    while (count_ > keep) held_[--count_].reset();
}

HANDLE HeldFolders::Reach(const wchar_t* relative, DWORD& error, size_t& unmade) {
    error = ERROR_CANT_ACCESS_FILE;
    unmade = 0;
    if (topPath_.empty()) return nullptr;
    HANDLE folder = top_;
    size_t depth = 0;
    for (size_t start = 0;; ++depth) {
        size_t end = start;
        while (relative[end] != 0 && !IsSeparator(relative[end])) ++end;
        if (end == start || end >= kPathUnits) return nullptr;
        if (relative[end] == 0) break;
        const bool held = depth < count_ && ends_[depth] == end &&
                          CompareStringOrdinal(names_.c_str(), static_cast<int>(end), relative, static_cast<int>(end),
                                               TRUE) == CSTR_EQUAL;
        if (!held) {
            Release(depth);
            FinalPath expected = topPath_;
            if (depth == kMaxFolders || !AppendRelative(expected, relative, end)) return nullptr;
            FileHandle next;
            bool made = false;
            const bool afresh = existing_ == Existing::Afresh;
            const ACCESS_MASK access =
                FILE_LIST_DIRECTORY | FILE_TRAVERSE | (afresh ? READ_CONTROL | WRITE_DAC | WRITE_OWNER : 0);
            DWORD step = OpenEntry(folder, relative + start, end - start, expected, access, kShareNoDelete,
                                   FILE_DIRECTORY_FILE, missing_ == Missing::Create, next, made);
            // One that was there gets the locked entries before anything is
            // made in it; one made here would inherit them, and gets them
            // set all the same (where permissions are not inherited, as
            // under Wine, that is what it has).
            if (step == ERROR_SUCCESS && afresh) step = LockProductItem(next.get(), LockedItem::Folder);
            if (step != ERROR_SUCCESS) {
                // A folder that could not be made, or a file in its place.
                if (made || step == ERROR_ALREADY_EXISTS) unmade = end;
                error = step;
                return nullptr;
            }
            // Fits: `end` is below kPathUnits.
            names_.clear();
            names_.append(relative, end);
            held_[depth] = std::move(next);
            ends_[depth] = end;
            count_ = depth + 1;
        }
        folder = held_[depth].get();
        start = end + 1;
    }
    Release(depth);
    return folder;
}

FileHandle HeldFolders::Create(const wchar_t* relative, DWORD& error, size_t& unmade) {
    const HANDLE folder = Reach(relative, error, unmade);
    FinalPath expected = topPath_;
    const size_t length = TextLength(relative);
    if (folder == nullptr || !AppendRelative(expected, relative, length)) return FileHandle();
    const size_t start = count_ != 0 ? ends_[count_ - 1] + 1 : 0;
    const wchar_t* name = relative + start;
    const size_t units = length - start;
    const bool afresh = existing_ == Existing::Afresh;
    const ACCESS_MASK kAccess = GENERIC_WRITE | DELETE | (afresh ? READ_CONTROL | WRITE_DAC | WRITE_OWNER : 0);
    FileHandle file;
    bool made = false;
    error = OpenEntry(folder, name, units, expected, kAccess, 0, FILE_NON_DIRECTORY_FILE, true, file, made);
    BY_HANDLE_FILE_INFORMATION info;
    if (file && !made && (afresh || !GetFileInformationByHandle(file.get(), &info) || info.nNumberOfLinks != 1)) {
        // Another name shares these bytes, or somebody else may have made
        // the file: this name goes (once the handle is closed) and a file of
        // its own is made in its place.
        const bool gone = MarkForDeletion(file.get());
        file.reset();
        error = gone ? OpenEntry(folder, name, units, expected, kAccess, 0, FILE_NON_DIRECTORY_FILE, true, file, made)
                     : ERROR_ACCESS_DENIED;
    }
    // Set as each folder on the way is (see Reach).
    if (file && afresh) {
        error = LockProductItem(file.get(), LockedItem::File);
        if (error != ERROR_SUCCESS) file.reset();
    }
    return file;
}
