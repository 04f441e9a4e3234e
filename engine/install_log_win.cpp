#include "engine/install_log_win.h"

#include "engine/install_log.h"
#include "engine/install_manifest.h"
#include "platform/codepage.h"
#include "platform/lead_byte.h"
#include "platform/write_whole.h"

namespace {

bool IsReparsePoint(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info;
    return !GetFileInformationByHandle(handle, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

InstallLog::InstallLog(Mode mode) {
    // The log's folder is written by an elevated process: a link planted as
    // the folder (where "C:\windows" is not the system's folder) or as the
    // file would send the write elsewhere. Neither is followed; the folder is
    // held without delete sharing so it cannot be swapped while the file is
    // opened, and the file is opened as itself and checked by its handle.
    FileHandle folder(CreateFileW(kInstallLogFolder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!folder || IsReparsePoint(folder.get())) return;
    // Shared with other readers and writers, as a C stream opens it. Opened
    // without truncating, so a link is never cut short; emptied once checked.
    const DWORD access = mode == Mode::Append ? FILE_APPEND_DATA : GENERIC_WRITE;
    FileHandle file(CreateFileW(kInstallLogPath, access | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file || IsReparsePoint(file.get())) return;
    if (mode == Mode::StartAfresh && !SetEndOfFile(file.get())) return;
    file_ = static_cast<FileHandle&&>(file);
}

void InstallLog::Line(const char* text) {
    if (!file_) return;
    LogLine bytes;
    if (AppendAsTextModeLine(bytes, text)) WriteWhole(file_.get(), bytes.c_str(), static_cast<DWORD>(bytes.size()));
}

void InstallLog::LineWide(const wchar_t* text) {
    char narrow[kLogLineBytes];
    if (WideTo936(text, narrow, sizeof narrow)) Line(narrow);
}

void InstallLog::LineWithCode(const char* prefix, DWORD code) {
    LogLine text;
    if (text.append(prefix) && AppendDecimal(text, static_cast<int32_t>(code))) Line(text.c_str());
}

void LogDirectoryFailure(const wchar_t* path, DWORD errorCode) {
    InstallLog log(InstallLog::Mode::Append);
    char narrow[kNameBytes * 2];
    if (!log.isOpen() || !WideTo936(path, narrow, sizeof narrow)) return;
    LogLine text;
    if (text.append(narrow) && text.append("   ") && AppendDecimal(text, static_cast<int32_t>(errorCode))) {
        log.Line(text.c_str());
    }
}

void LogSkippedEntry(const char* entry) {
    // Whole code page 936 characters only, so a long entry is not cut inside one.
    size_t shown = 0;
    while (entry[shown] != 0) {
        const size_t width = (IsLeadByte936(static_cast<unsigned char>(entry[shown])) && entry[shown + 1] != 0) ? 2 : 1;
        if (shown + width > kSkippedEntryBytes) break;
        shown += width;
    }
    LogLine text;
    if (text.append(entry, shown) && (entry[shown] == 0 || text.append("...")) && text.append("   ") &&
        AppendDecimal(text, ERROR_FILENAME_EXCED_RANGE)) {
        InstallLog(InstallLog::Mode::Append).Line(text.c_str());
    }
}
