/*
 * Writes the uninstall record into the install folder. WriteUninstallRecord builds the record's
 * path and removes any file already there. It then creates the file anew and has WriteRecordBytes
 * encode the manifest's shortcut name, display name and record list into one heap buffer, which is
 * written with a single call. Each step is traced in an install log that this function starts
 * afresh.
 */
#include "record_writer.h"

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/install_log.h"
#include "engine/uninstall_record.h"
#include "install_manifest.h"
#include "platform/win_handles.h"

const wchar_t kUninstallRecordName[] = L"uninstall.dat";

namespace {

// The uninstaller reads the record right after we close it; give the file
// system a moment.
constexpr DWORD kPauseAfterRecordMs = 200;

void WriteRecordBytes(HANDLE file) {
    // The buffer is sized from the list's entry count, so the encoder must fill exactly this many
    // bytes.
    const size_t size = UninstallRecordSize(Manifest.UninstallRecordList.count);
    uint8_t* bytes = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, size));
    if (bytes == nullptr) return;
    // Bytes are written only when the encoder reports the full size; on any other result, or a
    // failed allocation, the record stays an empty file.
    if (EncodeUninstallRecord(Manifest.ShortcutName, Manifest.ProductDisplayName, Manifest.UninstallRecordList, bytes,
                              size) == size) {
        DWORD written = 0;
        WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
    }
    HeapFree(GetProcessHeap(), 0, bytes);
}

}  // namespace

void WriteUninstallRecord(const wchar_t* installFolder) {
    // Starting afresh drops earlier log lines, so the log holds only this write's trace.
    InstallLog log(InstallLog::Mode::StartAfresh);

    WidePath path;
    if (!path.assign(installFolder) || !path.push_back(L'\\') || !path.append(kUninstallRecordName)) {
        // A path that would not fit names no file we may write.
        log.LineWithCode("uninstall.dat   ", ERROR_FILENAME_EXCED_RANGE);
        return;
    }

    if (IsFile(path.c_str())) {
        log.Line("path file exit");
        DeleteFileW(path.c_str());
    }

    FileHandle record(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    // The error is taken at once, before the log calls below can change the thread's last error.
    const DWORD openError = GetLastError();
    log.LineWide(path.c_str());
    if (!record) {
        log.Line("open failed");
        log.LineWithCode("error code   ", openError);
        return;
    }
    log.Line("create file succeed");
    WriteRecordBytes(record.get());
    // The handle is closed before the pause so that the bytes are in the file once the pause ends.
    record.reset();
    Sleep(kPauseAfterRecordMs);
}
