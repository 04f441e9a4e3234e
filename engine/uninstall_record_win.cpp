#include "engine/uninstall_record_win.h"

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "engine/uninstall_record.h"
#include "platform/join_path.h"
#include "platform/win_handles.h"
#include "platform/write_whole.h"

namespace {

// The uninstaller reads the record right after we close it; give the file
// system a moment.
constexpr DWORD kPauseAfterRecordMs = 200;

// ERROR_SUCCESS when the whole record is in the file, else the reason.
DWORD WriteRecordBytes(HANDLE file) {
    const size_t size = UninstallRecordSize(Manifest.UninstallRecordList.count);
    uint8_t* bytes = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, size));
    if (bytes == nullptr) return ERROR_NOT_ENOUGH_MEMORY;
    DWORD result = ERROR_INVALID_DATA;
    if (EncodeUninstallRecord(Manifest.ShortcutName, Manifest.ProductDisplayName, Manifest.UninstallRecordList, bytes,
                              size) == size) {
        result = WriteWhole(file, bytes, static_cast<DWORD>(size));
    }
    HeapFree(GetProcessHeap(), 0, bytes);
    return result;
}

}  // namespace

void WriteUninstallRecord(const wchar_t* installFolder) {
    // The worker started the log afresh; lines of earlier steps stay.
    InstallLog log(InstallLog::Mode::Append);

    WidePath path;
    if (!JoinPath(installFolder, kUninstallRecordName, path)) {
        // A path that would not fit names no file we may write.
        log.LineWithCode(KAVRIN_UNINSTALL_RECORD "   ", ERROR_FILENAME_EXCED_RANGE);
        return;
    }

    if (IsFile(path.c_str())) {
        log.Line("path file exit");
        DeleteFileW(path.c_str());
    }

    FileHandle record(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD openError = GetLastError();
    log.LineWide(path.c_str());
    if (!record) {
        log.Line("open failed");
        log.LineWithCode("error code   ", openError);
        return;
    }
    log.Line("create file succeed");
    const DWORD writeError = WriteRecordBytes(record.get());
    record.reset();
    if (writeError != ERROR_SUCCESS) {
        // A cut-off record is worse than none: the next run would ignore it
        // and skip its clean-up, and the uninstaller would misread it.
        DeleteFileW(path.c_str());
        log.LineWithCode("error code   ", writeError);
        return;
    }
    Sleep(kPauseAfterRecordMs);
}
