// The install log "C:\windows\install.log": a diagnostic trace in code page
// 936 that nothing reads back. Every writer opens it, writes its own lines and
// closes it again; a writer that cannot open it carries on without logging.
// A reparse point as the file or as "C:\windows" is never written through,
// nor a file with another name (a hard link); the folder is held while the
// log is open, so it cannot be renamed and replaced meanwhile.
#pragma once

#include <windows.h>

#include "engine/product_names.h"
#include "platform/win_handles.h"

class InstallLog {
public:
    enum class Mode { Append, StartAfresh };
    explicit InstallLog(Mode mode) : InstallLog(mode, kInstallLogFolder, kInstallLogPath) {}
    // The log `path` in its folder `folder`: the tests open one elsewhere.
    InstallLog(Mode mode, const wchar_t* folder, const wchar_t* path);

    bool isOpen() const { return file_.valid(); }
    // `text` is code page 936; the line end is added.
    void Line(const char* text);
    void LineWide(const wchar_t* text);
    // prefix followed by the code written as a signed decimal number.
    void LineWithCode(const char* prefix, DWORD code);

private:
    FileHandle folder_;  // held while the object lives (declared first: let go last)
    FileHandle file_;
};

// One line: the folder path, three blanks, the error code (signed decimal).
void LogDirectoryFailure(const wchar_t* path, DWORD errorCode);

// A composed path or command line that would not fit its buffer: one line with
// the table entry that was skipped, three blanks and ERROR_FILENAME_EXCED_RANGE
// (206), in the folder-failure format. An entry over kSkippedEntryBytes is
// shown by its first characters and "..." (the line only names it).
constexpr size_t kSkippedEntryBytes = 256;
void LogSkippedEntry(const char* entry);
