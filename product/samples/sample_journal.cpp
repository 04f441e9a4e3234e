#include "product/samples/sample_journal.h"

#include "product/samples/sample_text.h"

namespace {

// Longest module path Windows hands out, in UTF-16 units.
constexpr DWORD kLongestPath = 32768;

// Appends the value of an environment variable. False when it is unset or
// empty (or memory runs out).
bool append_environment_value(WideText& text, const wchar_t* name) {
    // With no buffer, the answer is the size needed including the terminator.
    const DWORD needed = GetEnvironmentVariableW(name, nullptr, 0);
    if (needed <= 1 || !reserve_units(text, needed)) return false;
    const DWORD written = GetEnvironmentVariableW(name, text.data + text.length, needed);
    // A value that grew between the two calls is refused, never cut.
    if (written == 0 || written >= needed) return false;
    text.length += written;
    return true;
}

bool append_current_folder(WideText& text) {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed == 0 || !reserve_units(text, needed)) return false;
    const DWORD written = GetCurrentDirectoryW(needed, text.data + text.length);
    if (written == 0 || written >= needed) return false;
    text.length += written;
    return true;
}

// The file name of this program as it is on disk: a copy saved under another
// name journals that other name.
bool append_own_file_name(WideText& text) {
    WideText path;
    bool ok = false;
    if (reserve_units(path, kLongestPath)) {
        // A result equal to the buffer size means the path was cut: refused.
        const DWORD length = GetModuleFileNameW(nullptr, path.data, kLongestPath);
        if (length != 0 && length < kLongestPath) {
            DWORD name_start = 0;
            for (DWORD i = 0; i < length; ++i) {
                if (path.data[i] == L'\\' || path.data[i] == L'/') name_start = i + 1;
            }
            ok = append_units(text, path.data + name_start, length - name_start);
        }
    }
    free_text(path);
    return ok;
}

bool append_temporary_folder(WideText& text) {
    if (append_environment_value(text, L"TEMP")) return true;
    // No TEMP variable: the folder Windows itself uses for temporary files.
    const DWORD needed = GetTempPathW(0, nullptr);
    if (needed == 0 || !reserve_units(text, needed)) return false;
    const DWORD written = GetTempPathW(needed, text.data + text.length);
    if (written == 0 || written >= needed) return false;
    text.length += written;
    return true;
}

bool build_journal_path(WideText& path) {
    if (append_environment_value(path, L"KAVRIN_SAMPLE_JOURNAL")) return true;
    if (!append_temporary_folder(path)) return false;
    const wchar_t last = path.data[path.length - 1];
    if (last != L'\\' && last != L'/' && !append_text(path, L"\\")) return false;
    return append_text(path, L"kavrin_journal.txt");
}

bool build_line(WideText& line, const wchar_t* event_text) {
    return append_own_file_name(line) && append_text(line, L"\t") && append_text(line, event_text) &&
           append_text(line, L"\t") && append_current_folder(line) && append_text(line, L"\r\n");
}

// Opens the journal for appending only: with FILE_APPEND_DATA and no
// FILE_WRITE_DATA every write lands at the file's current end, even when
// other programs append between our open and our write.
HANDLE open_journal(const wchar_t* path) {
    // A reader that holds the file without write sharing for a moment (a test
    // reading it) is waited out for up to 20 x 50 ms.
    for (int attempt = 0;; ++attempt) {
        HANDLE file = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION || attempt == 20) {
            return file;
        }
        Sleep(50);
    }
}

// Converts the line to UTF-8 and writes it in one WriteFile call.
bool write_line(const wchar_t* path, const WideText& line) {
    const int units = static_cast<int>(line.length);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.data, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return false;
    char* utf8 = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, bytes));
    if (!utf8) return false;
    bool ok = false;
    if (WideCharToMultiByte(CP_UTF8, 0, line.data, units, utf8, bytes, nullptr, nullptr) == bytes) {
        HANDLE file = open_journal(path);
        if (file != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            ok = WriteFile(file, utf8, static_cast<DWORD>(bytes), &written, nullptr) &&
                 written == static_cast<DWORD>(bytes);
            CloseHandle(file);
        }
    }
    HeapFree(GetProcessHeap(), 0, utf8);
    return ok;
}

}  // namespace

bool append_journal_line(const wchar_t* event_text) {
    WideText path;
    WideText line;
    const bool ok = build_journal_path(path) && build_line(line, event_text) && write_line(path.data, line);
    free_text(line);
    free_text(path);
    return ok;
}

bool append_journal_start_line() { return append_journal_line(GetCommandLineW()); }
