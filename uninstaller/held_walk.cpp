#include "uninstaller/held_walk.h"

#include <winternl.h>

#include <utility>

#include "engine/file_ops.h"
#include "platform/win_handles.h"

// ntdll's; winternl.h declares its types but not the function.
extern "C" NTSTATUS NTAPI NtQueryDirectoryFile(HANDLE file, HANDLE event, PVOID apcRoutine, PVOID apcContext,
                                               PIO_STATUS_BLOCK status, PVOID buffer, ULONG length,
                                               FILE_INFORMATION_CLASS kind, BOOLEAN singleEntry, PUNICODE_STRING mask,
                                               BOOLEAN restartScan);

namespace {

// The first `units` UTF-16 units of `name` inside the folder of `folder`,
// opened as itself (a link is not followed). Invalid on failure.
FileHandle OpenInside(HANDLE folder, const wchar_t* name, size_t units, ACCESS_MASK access) {
    UNICODE_STRING text;
    text.Length = text.MaximumLength = static_cast<USHORT>(units * sizeof(wchar_t));
    text.Buffer = const_cast<wchar_t*>(name);
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status = {};
    HANDLE opened = INVALID_HANDLE_VALUE;
    // No delete sharing: while held, a folder cannot be renamed or deleted
    // by others where the system enforces sharing.
    const NTSTATUS result =
        NtCreateFile(&opened, access | FILE_READ_ATTRIBUTES | SYNCHRONIZE, &attributes, &status, nullptr, 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN,
                     FILE_OPEN_REPARSE_POINT | FILE_OPEN_FOR_BACKUP_INTENT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    return FileHandle(NT_SUCCESS(result) ? opened : INVALID_HANDLE_VALUE);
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
    // first query.
    FileHandle listing = OpenInside(folder, L"", 0, FILE_LIST_DIRECTORY);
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

}  // namespace

bool DeleteBelow(HANDLE top, const wchar_t* relative, HeldDelete what) {
    // One held folder per step: a 259-unit path has at most 130 of them.
    FileHandle held[kPathUnits / 2];
    size_t depth = 0;
    HANDLE folder = top;
    FinalPath expected;  // where the next item must be
    if (!FinalPathOf(top, expected)) return false;
    const wchar_t* name = relative;
    size_t units = 0;
    for (;;) {
        units = 0;
        while (name[units] != 0 && name[units] != L'\\') ++units;
        if (units == 0 || units >= kPathUnits || !expected.append(L"\\") || !expected.append(name, units)) {
            return false;
        }
        if (name[units] == 0) break;
        if (depth == kPathUnits / 2) return false;
        FileHandle next = OpenInside(folder, name, units, FILE_LIST_DIRECTORY | FILE_TRAVERSE);
        if (!next || (Attributes(next.get()) & (kFolder | kLink)) != kFolder || !IsAt(next.get(), expected) ||
            !IsListedAs(folder, name, units, next.get())) {
            return false;
        }
        folder = next.get();
        held[depth++] = std::move(next);
        name += units + 1;
    }
    FileHandle item = OpenInside(folder, name, units, DELETE);
    if (!item || !IsAt(item.get(), expected) || !IsListedAs(folder, name, units, item.get())) return false;
    const DWORD attributes = Attributes(item.get());
    const bool link = (attributes & kLink) != 0;
    const bool realFolder = (attributes & kFolder) != 0 && !link;
    if (!link && realFolder != (what == HeldDelete::EmptyFolder)) return false;
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(item.get(), FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}
