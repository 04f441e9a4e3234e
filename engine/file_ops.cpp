#include "engine/file_ops.h"

#include <stdint.h>

#include "engine/held_walk.h"
#include "engine/install_log_win.h"
#include "engine/payload_storage.h"
#include "platform/start_program.h"
#include "platform/win_handles.h"
#include "platform/write_whole.h"

namespace {

constexpr DWORD kRunAndWaitMs = 3000;

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

}  // namespace

bool IsFolder(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool PathExists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

namespace {

bool MarkForDeletion(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

// The resource's stored bytes; false when it is missing (stored stays null).
bool StoredResource(WORD id, const wchar_t* type, const BYTE*& stored, DWORD& size) {
    stored = nullptr;
    size = 0;
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    if (resource == nullptr) return false;
    size = SizeofResource(nullptr, resource);
    HGLOBAL loaded = LoadResource(nullptr, resource);
    stored = loaded != nullptr ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    return true;
}

uint32_t WriteChunk(void* file, const uint8_t* bytes, uint32_t size) { return WriteWhole(file, bytes, size); }

// The decoder for resources of `type`: the manifest's for the payload (our
// callers name its type exactly "IKV"), CopyStored for every other type.
PayloadDecoder DecoderForType(const wchar_t* type) {
    const bool payload = !IS_INTRESOURCE(type) && type[0] == L'I' && type[1] == L'K' && type[2] == L'V' && type[3] == 0;
    return payload ? PayloadStorage : CopyStored;
}

}  // namespace

DWORD WriteResourceTo(HANDLE file, WORD id, const wchar_t* type) {
    const BYTE* stored = nullptr;
    DWORD storedSize = 0;
    DWORD error = ERROR_SUCCESS;
    // A missing resource gives an empty file.
    if (StoredResource(id, type, stored, storedSize)) {
        // Written as it is decoded, a chunk at a time: a compressed entry is
        // never held whole in memory.
        error = stored == nullptr && storedSize != 0 ? ERROR_RESOURCE_DATA_NOT_FOUND
                                                     : DecoderForType(type)(stored, storedSize, WriteChunk, file);
    }
    // An older, longer file's end goes too.
    if (error == ERROR_SUCCESS && !SetEndOfFile(file)) error = GetLastError();
    // A file that could not be written whole (a full disk, a damaged
    // compressed resource) is removed rather than left behind looking
    // installed.
    if (error != ERROR_SUCCESS) MarkForDeletion(file);
    return error;
}

bool ExtractResourceToFile(WORD id, const wchar_t* type, const wchar_t* path) {
    FileHandle file(
        CreateFileW(path, GENERIC_WRITE | DELETE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    const DWORD error = WriteResourceTo(file.get(), id, type);
    SetLastError(error);
    return error == ERROR_SUCCESS;
}

namespace {

// Compares decoded chunks with what follows in an open file.
struct CopyComparison {
    HANDLE file;
    ULONGLONG compared;  // bytes, so far equal
};

uint32_t CompareChunk(void* context, const uint8_t* bytes, uint32_t size) {
    CopyComparison& comparison = *static_cast<CopyComparison*>(context);
    BYTE chunk[4096];
    for (DWORD at = 0; at < size;) {
        const DWORD want = size - at < sizeof chunk ? size - at : static_cast<DWORD>(sizeof chunk);
        DWORD got = 0;
        if (!ReadFile(comparison.file, chunk, want, &got, nullptr) || got == 0) return ERROR_INVALID_DATA;
        for (DWORD i = 0; i < got; ++i) {
            if (chunk[i] != bytes[at + i]) return ERROR_INVALID_DATA;
        }
        at += got;
    }
    comparison.compared += size;
    return ERROR_SUCCESS;
}

}  // namespace

FileHandle OpenResourceCopy(const wchar_t* path, WORD id, const wchar_t* type) {
    const BYTE* stored = nullptr;
    DWORD storedSize = 0;
    if (!StoredResource(id, type, stored, storedSize) || stored == nullptr || storedSize == 0) return FileHandle();
    FileHandle copy(
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER fileSize = {};
    if (!copy || !GetFileSizeEx(copy.get(), &fileSize)) return FileHandle();
    const PayloadDecoder decoder = DecoderForType(type);
    // A stored copy has the resource's size; a compressed one is decoded and
    // compared as it comes, which also finds a file longer than it.
    if (decoder == CopyStored && fileSize.QuadPart != storedSize) return FileHandle();
    CopyComparison comparison = {copy.get(), 0};
    if (decoder(stored, storedSize, CompareChunk, &comparison) != ERROR_SUCCESS || comparison.compared == 0 ||
        static_cast<ULONGLONG>(fileSize.QuadPart) != comparison.compared) {
        return FileHandle();
    }
    return copy;
}

bool CreateParentDirectories(const wchar_t* path) {
    if (TextLength(path) >= kPathUnits) return false;
    // One pass over both separators, in path order: a folder is created only
    // after its parent, whichever separator a mixed path uses between them.
    for (size_t i = 0; path[i] != 0; ++i) {
        if (!IsSeparator(path[i])) continue;
        WidePath folder;
        if (!folder.append(path, i)) return false;
        if (IsFolder(folder.c_str())) continue;
        if (!CreateDirectoryW(folder.c_str(), nullptr)) {
            // The install worker's paths use "/"; a failure there goes to the
            // install log. The pages' checks of a typed folder use "" and
            // report by themselves.
            const DWORD error = GetLastError();
            if (path[i] == L'/') LogDirectoryFailure(folder.c_str(), error);
            return false;
        }
    }
    return true;
}

namespace {

// Opens `path` as itself: a link is opened, never what it points to.
// Without delete sharing, so nobody can rename, replace or delete it (nor,
// for a folder, rename anything above it) while it is held.
FileHandle OpenAsItself(const wchar_t* path, DWORD access) {
    return FileHandle(CreateFileW(path, access | DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

bool HandleAttributes(HANDLE handle, DWORD& attributes) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info)) return false;
    attributes = info.dwFileAttributes;
    return true;
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

}  // namespace

bool DeleteAsItself(const wchar_t* path) {
    // The attribute test sees a link without opening it; the handle must
    // agree with it, which catches a swap made in between (and a system that
    // would open a folder link's target instead of the link).
    const DWORD seen = GetFileAttributesW(path);
    if (seen == INVALID_FILE_ATTRIBUTES) return false;
    FileHandle item = OpenAsItself(path, 0);
    DWORD attributes = 0;
    if (!item || !HandleAttributes(item.get(), attributes) || IsLink(seen) != IsLink(attributes)) return false;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsLink(attributes)) return false;  // DeleteTree's job
    return MarkForDeletion(item.get());
}

void DeleteTree(const wchar_t* path) {
    const DWORD seen = GetFileAttributesW(path);
    if (seen == INVALID_FILE_ATTRIBUTES) return;
    if (IsLink(seen)) {
        // A junction or link in place of the folder: remove the link only.
        DeleteAsItself(path);
        return;
    }
    FileHandle folder = OpenAsItself(path, FILE_LIST_DIRECTORY);
    DWORD attributes = 0;
    if (folder && HandleAttributes(folder.get(), attributes) && !IsLink(attributes) &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        DeleteHeldTree(folder.get());
    }
}

void RunAndWait(wchar_t* commandLine) { StartProgram(nullptr, commandLine, kRunAndWaitMs); }
