#include "file_ops.h"

#include "engine/install_log.h"
#include "platform/win_handles.h"

namespace {

constexpr DWORD kRunAndWaitMs = 3000;

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

bool IsDotEntry(const wchar_t* name) {
    return name[0] == L'.' && (name[1] == 0 || (name[1] == L'.' && name[2] == 0));
}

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

STARTUPINFOW NormalStartupInfo() {
    STARTUPINFOW info = {};
    info.cb = sizeof info;
    info.dwFlags = STARTF_USESHOWWINDOW;
    info.wShowWindow = SW_SHOWNORMAL;
    return info;
}

bool ExtractResourceToFile(WORD id, const wchar_t* type, const wchar_t* path) {
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), type);
    if (resource == nullptr) {
        FileHandle empty(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        return empty.valid();
    }
    const DWORD size = SizeofResource(nullptr, resource);
    HGLOBAL loaded = LoadResource(nullptr, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr && size != 0) return false;

    FileHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return WriteFile(file.get(), bytes, size, &written, nullptr) && written == size;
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

void DeleteTree(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // A junction or link in place of the folder: remove the link only.
        RemoveDirectoryW(path);
        return;
    }

    WidePath prefix, pattern;
    if (prefix.assign(path) && prefix.push_back(L'/') && pattern.assign(prefix.c_str()) && pattern.append(L"*.*")) {
        WIN32_FIND_DATAW entry;
        FindHandle find(FindFirstFileW(pattern.c_str(), &entry));
        if (find) {
            do {
                WidePath child;
                if (IsDotEntry(entry.cFileName) || !JoinPath(prefix.c_str(), entry.cFileName, child)) continue;
                const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                const bool link = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
                if (folder && link) {
                    RemoveDirectoryW(child.c_str());
                } else if (folder) {
                    DeleteTree(child.c_str());
                } else {
                    DeleteFileW(child.c_str());
                }
            } while (FindNextFileW(find.get(), &entry));
        }
    }
    // A current folder inside the tree would keep it in use.
    SetCurrentDirectoryW(L"C:");
    RemoveDirectoryW(path);
}

void RunAndWait(wchar_t* commandLine) {
    STARTUPINFOW startup = NormalStartupInfo();
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &started)) {
        return;
    }
    KernelHandle process(started.hProcess), thread(started.hThread);
    WaitForSingleObject(process.get(), kRunAndWaitMs);
}

bool JoinPath(const wchar_t* base, const wchar_t* suffix, WidePath& out) {
    if (out.assign(base) && out.append(suffix)) return true;
    out.clear();
    return false;
}
