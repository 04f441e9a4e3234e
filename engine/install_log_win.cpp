#include "engine/install_log_win.h"

#include "engine/install_log.h"
#include "engine/install_manifest.h"
#include "platform/codepage.h"
#include "platform/lead_byte.h"
#include "platform/write_whole.h"

namespace {

// A link as the folder or the file, or a file with a second name
// (LogItemIsLinked); a handle that cannot be asked counts as linked.
bool IsLinked(HANDLE handle, LogItem item) {
    BY_HANDLE_FILE_INFORMATION info;
    return !GetFileInformationByHandle(handle, &info) ||
           LogItemIsLinked(item, info.dwFileAttributes, info.nNumberOfLinks);
}

}  // namespace

// The log's folder is written by an elevated process: a link planted as the
// folder (where "C:\windows" is not the system's folder) or as the file would
// send the write elsewhere. Neither is followed. The folder is held as the
// install folder is (engine/folder_pin.h), for as long as this object lives:
// list access takes part in share modes (an open for attributes alone would
// not), and without delete sharing nobody can rename it and put another in
// its place while the log is open. The file is opened as itself and checked
// by its handle.
InstallLog::InstallLog(Mode mode, const wchar_t* folderPath, const wchar_t* path)
    : folder_(CreateFileW(folderPath, FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr)) {
    if (!folder_ || IsLinked(folder_.get(), LogItem::Folder)) return;
    // Shared with other readers and writers, as a C stream opens it. Opened
    // without truncating, so a link is never cut short; emptied once checked.
    const DWORD access = mode == Mode::Append ? FILE_APPEND_DATA : GENERIC_WRITE;
    FileHandle file(CreateFileW(path, access | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file || IsLinked(file.get(), LogItem::File)) return;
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

namespace {

// One line in the folder-failure format: the first `bytes` of `text`,
// `more`, three blanks, the code (signed decimal).
void LogWithCode(const char* text, size_t bytes, const char* more, DWORD code) {
    LogLine line;
    if (line.append(text, bytes) && line.append(more) && line.append("   ") &&
        AppendDecimal(line, static_cast<int32_t>(code))) {
        InstallLog(InstallLog::Mode::Append).Line(line.c_str());
    }
}

}  // namespace

void LogDirectoryFailure(const wchar_t* path, DWORD errorCode) {
    char narrow[kNameBytes * 2];
    if (WideTo936(path, narrow, sizeof narrow)) LogWithCode(narrow, TextLength(narrow), "", errorCode);
}

void LogSkippedEntry(const char* entry) {
    // Whole code page 936 characters only, so a long entry is not cut inside one.
    size_t shown = 0;
    while (entry[shown] != 0) {
        const size_t width = (IsLeadByte936(static_cast<unsigned char>(entry[shown])) && entry[shown + 1] != 0) ? 2 : 1;
        if (shown + width > kSkippedEntryBytes) break;
        shown += width;
    }
    LogWithCode(entry, shown, entry[shown] == 0 ? "" : "...", ERROR_FILENAME_EXCED_RANGE);
}
