/*
 * Gives the Windows tests their shared helpers for files, processes and the sample programs'
 * journal under Wine. Paths come from the running executable's folder, and scratch folders are
 * cleared by a hand-written recursive walk. Programs start through StartTestProgram, which
 * RunProgram wraps with a wait scaled by WaitCeiling, as JournalRoundTrip and CloseSampleProduct
 * scale theirs. The journal must be set up before anything is read: StartJournal sets the variable
 * the sample programs inherit, then ReadJournal splits its lines, and StartedPrograms and
 * ProductProgramsStartedSince filter them. The Unix-side helpers convert paths through a Wine
 * export and run the host's ln and rm through RunProgram.
 */
#include "tests/win/win_test_support.h"

#include <tlhelp32.h>

#include <cstdio>
#include <filesystem>

#include "engine/install_log_win.h"
#include "platform/win_handles.h"
#include "product/samples/kavrin_windows.h"

namespace fs = std::filesystem;

namespace {

const wchar_t kProductMark[] = L"{625922BE-A44B-40a8-B944-805C674807A5}";

// Converts in two passes: a call with a null buffer returns the count of UTF-16 units, and a
// second call fills a string of exactly that size. Empty input returns early because a zero input
// length makes the first call fail.
std::wstring Convert(UINT codePage, const std::string& text) {
    if (text.empty()) return {};
    const int units = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), units);
    return out;
}

// Splits on CR LF only, so a lone LF stays inside its line. A trailing CR LF adds no empty last
// line: for "a\r\nb\r\n" start moves 0, 3, 6 and stops at the size, giving {"a","b"}. An empty
// line in between is kept: "a\r\n\r\nb" gives {"a","","b"}.
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// EnumWindows callback. A window matches only when the property stored under kProductMark holds
// that window's own handle. The LPARAM carries an HWND* that receives the match, and returning
// FALSE stops the enumeration at the first one.
BOOL CALLBACK FindMarked(HWND window, LPARAM found) {
    if (GetPropW(window, kProductMark) == window) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

// Uses the null module, the current process's executable, so every path built from it follows
// wherever the tests run.
std::wstring ThisFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return fs::path(path).parent_path().wstring();
}

std::wstring InstallerPath() { return ThisFolder() + L"\\kavrin_setup.exe"; }

// Goes one level above the executable's folder, then into samples, so a sibling of bin is found.
std::wstring SamplesFolder() { return fs::path(ThisFolder()).parent_path().wstring() + L"\\samples"; }

namespace {

// Removes `path`, whose attributes the caller read; a link is removed as
// itself, never descended into.
void RemoveEntry(const std::wstring& path, DWORD attributes) {
    // Children are removed depth first, so a directory is already empty when RemoveDirectoryW
    // reaches it.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAW found;
        FindHandle search(FindFirstFileW((path + L"\\*").c_str(), &found));
        // A failed FindFirstFileW leaves search invalid, so more starts false and nothing is
        // visited.
        for (bool more = search.valid(); more; more = FindNextFileW(search.get(), &found) != FALSE) {
            const std::wstring name = found.cFileName;
            // Skipping the dot entries keeps the walk from recursing into the folder itself or its
            // parent.
            if (name != L"." && name != L"..") RemoveEntry(path + L"\\" + name, found.dwFileAttributes);
        }
    }
    // Attributes are cleared first because DeleteFileW refuses a read-only file.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The entry is tried as a directory first, then as a file. A directory link is taken by
    // RemoveDirectoryW, and a file by DeleteFileW. On a missing path both calls fail without any
    // report.
    if (!RemoveDirectoryW(path.c_str())) DeleteFileW(path.c_str());
}

}  // namespace

void RemoveTree(const std::wstring& folder) {
    // By hand rather than std::filesystem::remove_all, which under Wine spins
    // for ever on a link whose folder is gone. A path whose attributes cannot
    // be read may still be such a link: it is removed all the same.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    RemoveEntry(folder, attributes == INVALID_FILE_ATTRIBUTES ? FILE_ATTRIBUTE_REPARSE_POINT : attributes);
}

// The folder is cleared even when a previous run stopped midway. Errors from create_directories
// are swallowed, and the path is returned whether or not it was made.
std::wstring FreshFolder(const std::wstring& name, bool create) {
    const std::wstring folder = L"C:\\kavrin-tests\\" + name;
    RemoveTree(folder);
    std::error_code ignored;
    if (create) fs::create_directories(folder, ignored);
    return folder;
}

std::string ReadFileBytes(const std::wstring& path) {
    // Every sharing mode is granted, so a file another process still holds open for writing or
    // deleting can be read.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr));
    // A missing or unopenable file reads as empty, just like an empty file.
    if (!file) return {};
    LARGE_INTEGER size{};
    GetFileSizeEx(file.get(), &size);
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD got = 0;
    // A single ReadFile call is made, and the string is then cut to the bytes actually read, so a
    // short read leaves no trailing NUL bytes.
    if (!bytes.empty()) ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr);
    bytes.resize(got);
    return bytes;
}

// found is written before the early return, so a caller can tell a missing resource from an empty
// one. The copy is sized by SizeofResource, not by any terminator.
std::string ResourceBytes(HMODULE module, WORD id, const wchar_t* type, bool* found) {
    HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), type);
    if (found != nullptr) *found = resource != nullptr;
    if (resource == nullptr) return {};
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    return std::string(bytes, SizeofResource(module, resource));
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file. Success needs a valid handle, a successful
    // WriteFile and every byte written, so an empty string writes an empty file and returns true.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Only the directory bit is tested, so a missing path is neither a file nor a folder.
bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::wstring Utf8ToWide(const std::string& text) { return Convert(CP_UTF8, text); }
std::wstring From936(const std::string& text) { return Convert(936, text); }

// Mirrors Convert: one call to size the result, a second to fill it, and an early return for empty
// input.
std::string WideTo936(const std::wstring& text) {
    if (text.empty()) return {};
    const int bytes =
        WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(936, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes, nullptr, nullptr);
    return out;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

// The command line is copied into a mutable buffer because CreateProcessW may write into it.
StartedProgram StartTestProgram(const std::wstring& commandLine, const std::wstring& workingFolder,
                                const std::wstring& program) {
    std::wstring line = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // STARTF_USESHOWWINDOW makes the child honour wShowWindow whatever this process was started
    // with.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION info = {};
    StartedProgram started;
    // An empty program or folder becomes null: the executable is then taken from the command
    // line's first token, and the child uses this process's current folder. No handles are
    // inherited.
    if (CreateProcessW(program.empty() ? nullptr : program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       workingFolder.empty() ? nullptr : workingFolder.c_str(), &startup, &info)) {
        // Wine starts a program of its host (a Unix path) without a process:
        // it answers success with no process handle and leaves the thread
        // handle and id as garbage, which must not be closed (0x1e closed
        // this program's cached HKEY_LOCAL_MACHINE once).
        if (info.hProcess != nullptr) {
            // The thread handle is closed at once, and KernelHandle owns the process handle from
            // here on.
            CloseHandle(info.hThread);
            started.process.reset(info.hProcess);
            started.id = info.dwProcessId;
        }
    } else {
        // error keeps ERROR_SUCCESS on Wine's success without a process, so no process together
        // with no error means the start was answered as success.
        started.error = GetLastError();
        // The mark cmake/wine/run.sh looks for: under a loaded Wine a new
        // process very rarely fails to start, the one failure it runs again.
        std::printf("CreateProcessW error %lu: %ls\n", static_cast<unsigned long>(started.error), commandLine.c_str());
        std::fflush(stdout);
    }
    return started;
}

// Only a single digit from 1 to 8 is accepted. "10", "0", "9", a longer value or an unset variable
// all leave the factor at 1. With "4", WaitCeiling(5000) returns 20000.
DWORD WaitCeiling(DWORD ms) {
    wchar_t text[8] = {};
    const DWORD length = GetEnvironmentVariableW(L"KAVRIN_WINE_TIME_FACTOR", text, 8);
    DWORD factor = 1;
    if (length == 1 && text[0] >= L'1' && text[0] <= L'8') factor = static_cast<DWORD>(text[0] - L'0');
    return ms * factor;
}

int RunProgram(const std::wstring& commandLine, const std::wstring& workingFolder, DWORD timeoutMs) {
    const StartedProgram started = StartTestProgram(commandLine, workingFolder);
    const KernelHandle& process = started.process;
    // This covers both a failed start and Wine's start without a process handle.
    if (!process) return -1;
    if (WaitForSingleObject(process.get(), WaitCeiling(timeoutMs)) != WAIT_OBJECT_0) {
        // Ended here: a program left running holds the test runner's output
        // open, and the whole test would then wait for its own time limit.
        TerminateProcess(process.get(), 1);
        // The bounded wait gives the ended process time to finish before its handle closes; the
        // wait's result is ignored.
        WaitForSingleObject(process.get(), 5000);
        return -1;
    }
    DWORD code = 0;
    // The DWORD exit code is cast to int, so a program that exits with 0xFFFFFFFF also reads as
    // -1.
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

// The parent folder is made first, and an existing one only makes the call fail. Any old journal
// is deleted so entries from earlier runs cannot match. The variable reaches only children started
// after it is set.
std::wstring StartJournal(const std::wstring& name) {
    CreateDirectoryW(L"C:\\kavrin-tests", nullptr);
    const std::wstring path = L"C:\\kavrin-tests\\" + name + L".journal.txt";
    DeleteFileW(path.c_str());
    SetEnvironmentVariableW(L"KAVRIN_SAMPLE_JOURNAL", path.c_str());
    return path;
}

// Each UTF-8 line holds program, command line and working folder, separated by tabs. A line with
// fewer than two tabs is skipped, and any further tabs stay in the folder. For "a.exe\t/x\tC:\w",
// first is 5 and second is 8, giving a.exe, /x and C:\w.
std::vector<JournalEntry> ReadJournal(const std::wstring& path) {
    std::vector<JournalEntry> entries;
    for (const std::string& line : SplitLines(ReadFileBytes(path))) {
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos) continue;
        entries.push_back({Utf8ToWide(line.substr(0, first)), Utf8ToWide(line.substr(first + 1, second - first - 1)),
                           Utf8ToWide(line.substr(second + 1))});
    }
    return entries;
}

// The program name must match exactly, letter case included, unlike the comparison in
// ProcessIdsNamed.
std::vector<JournalEntry> StartedPrograms(const std::wstring& journal, const wchar_t* program) {
    std::vector<JournalEntry> found;
    for (const JournalEntry& entry : ReadJournal(journal)) {
        const bool closeRequest = entry.commandLine.find(L"WM_CLOSE wParam=") != std::wstring::npos;
        if (entry.program == program && !closeRequest) found.push_back(entry);
    }
    return found;
}

// GetTempPathW's result ends in a backslash, so the prefix and each found name are appended
// directly. When nothing matches, the search handle is invalid and the set is empty.
std::set<std::wstring> TemporaryFiles(const wchar_t* prefix) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    std::set<std::wstring> names;
    WIN32_FIND_DATAW entry;
    FindHandle find(FindFirstFileW((std::wstring(folder) + prefix + L"*.tmp").c_str(), &entry));
    if (!find) return names;
    do {
        names.insert(std::wstring(folder) + entry.cFileName);
    } while (FindNextFileW(find.get(), &entry));
    return names;
}

// Takes a snapshot of one moment, so a process that starts afterwards is missing from it. The text
// after the last backslash of szExeFile, or the whole of it when there is none, is compared
// without regard to case.
std::set<DWORD> ProcessIdsNamed(const wchar_t* exeName) {
    std::set<DWORD> ids;
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    // The snapshot call reports failure as INVALID_HANDLE_VALUE, hence the second check.
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return ids;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        const wchar_t* slash = wcsrchr(entry.szExeFile, L'\\');
        if (_wcsicmp(slash ? slash + 1 : entry.szExeFile, exeName) == 0) ids.insert(entry.th32ProcessID);
    }
    return ids;
}

namespace {
// The product's programs, as its payload carries them.
const wchar_t* const kProductPrograms[] = {L"kavrin.exe",    L"Tallyman.exe",  L"VAVavod.exe",
                                           L"VAVavod64.exe", L"NetMender.exe", L"sockunhook.exe"};
}  // namespace

// Records the ids now running for each name in kProductPrograms, for ProductProgramsStartedSince
// to compare against.
ProductPrograms SnapshotProductPrograms() {
    ProductPrograms snapshot;
    for (const wchar_t* name : kProductPrograms) snapshot.running.emplace_back(name, ProcessIdsNamed(name));
    return snapshot;
}

// Each running id missing from the snapshot counts once, and so does each journal start line.
// Journal lines are not compared with the snapshot, so only a fresh journal bounds that half in
// time.
std::vector<std::wstring> ProductProgramsStartedSince(const ProductPrograms& before, const std::wstring& journal,
                                                      const wchar_t* only) {
    std::vector<std::wstring> started;
    for (const auto& [name, ids] : before.running) {
        if (only != nullptr && _wcsicmp(name.c_str(), only) != 0) continue;
        for (DWORD id : ProcessIdsNamed(name.c_str())) {
            if (!ids.contains(id)) started.push_back(name + L" (running)");
        }
        for (const JournalEntry& entry : StartedPrograms(journal, name.c_str())) {
            started.push_back(name + L" (journal: " + entry.commandLine + L")");
        }
    }
    return started;
}

// RegisterWindowMessageW gives the same id in every process for the same name, so the product's
// window can recognise the posted mark. A failed registration or post returns false without
// waiting.
bool JournalRoundTrip(HWND productWindow, const std::wstring& journal, LPARAM number, DWORD timeoutMs) {
    const UINT mark = RegisterWindowMessageW(kJournalMarkMessage);
    if (mark == 0 || !PostMessageW(productWindow, mark, 0, number)) return false;
    const std::wstring line = L"mark " + std::to_wstring(number);
    const DWORD ceiling = WaitCeiling(timeoutMs);
    // Only the 20 ms sleeps are counted, not the reading, so the real wait can run past the
    // ceiling. With a ceiling of 100, the journal is read six times: at 0, 20, 40, 60, 80 and 100.
    for (DWORD waited = 0;; waited += 20) {
        for (const JournalEntry& entry : ReadJournal(journal)) {
            if (entry.commandLine == line) return true;
        }
        if (waited >= ceiling) return false;
        Sleep(20);
    }
}

// The export is looked up at run time, and an empty string comes back when it is absent. The
// returned buffer is freed with HeapFree on the process heap once it has been copied.
std::string UnixPath(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    if (convert == nullptr) return {};
    char* unix = convert(path.c_str());
    if (unix == nullptr) return {};
    std::string result(unix);
    HeapFree(GetProcessHeap(), 0, unix);
    return result;
}

// The exit code is dropped, and the program runs in this process's current folder.
void RunUnix(const std::wstring& commandLine, DWORD timeoutMs) { RunProgram(commandLine, L"", timeoutMs); }

bool MakeSymlink(const std::wstring& link, const std::wstring& target) {
    // The link does not exist yet: its folder is converted, then its name added.
    const size_t slash = link.rfind(L'\\');
    const std::string from = UnixPath(target), folder = UnixPath(link.substr(0, slash));
    if (from.empty() || folder.empty()) return false;
    const std::wstring name = link.substr(slash + 1);
    // Four bytes per UTF-16 unit covers any name, so one conversion into a presized buffer
    // suffices; the string is then cut to the bytes written.
    std::string utf8(name.size() * 4, '\0');
    utf8.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, name.c_str(), static_cast<int>(name.size()),
                                                        utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    const std::string to = folder + "/" + utf8;
    RunUnix(L"Z:\\bin\\ln -s \"" + Utf8ToWide(from) + L"\" \"" + Utf8ToWide(to) + L"\"", 10000);
    // Polls up to 50 times at 100 ms, 5 s in all, until the link is visible from the Windows side.
    for (int i = 0; i < 50 && GetFileAttributesW(link.c_str()) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
    return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTreeFromUnixSide(const std::wstring& folder) {
    // Wine names a Unix path for a missing file too: a removal started for
    // nothing could still be running when the folder is made again.
    if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    const std::string unixFolder = UnixPath(folder);
    if (unixFolder.empty()) return;
    RunUnix(L"Z:\\bin\\rm -rf \"" + Utf8ToWide(unixFolder) + L"\"", 10000);
    // Wine does not wait for a Unix program.
    for (int i = 0; i < 100 && GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES; ++i) Sleep(50);
}

bool IsReparsePoint(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// A 64-bit build implies 64-bit Windows. A 32-bit build asks about WOW64, and a failed
// IsWow64Process counts as 32-bit.
IconPrograms IconProgramsOfThisWindows() {
    BOOL wow64 = FALSE;
    const bool windows64 = sizeof(void*) == 8 || (IsWow64Process(GetCurrentProcess(), &wow64) && wow64);
    if (windows64) return {L"VAVavod64.exe", L"VAVavod.exe"};
    return {L"VAVavod.exe", L"VAVavod64.exe"};
}

// Polls for the marked window every 100 ms up to the ceiling. The process is opened before
// WM_CLOSE is posted so it can still be waited on after its window goes. True means only that a
// window was found and asked to close.
bool CloseSampleProduct(DWORD timeoutMs) {
    const DWORD ceiling = WaitCeiling(timeoutMs);
    for (DWORD waited = 0; waited <= ceiling; waited += 100) {
        HWND found = nullptr;
        EnumWindows(FindMarked, reinterpret_cast<LPARAM>(&found));
        if (found != nullptr) {
            DWORD processId = 0;
            GetWindowThreadProcessId(found, &processId);
            KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));
            PostMessageW(found, WM_CLOSE, 0, 0);
            if (process) WaitForSingleObject(process.get(), 5000);
            return true;
        }
        Sleep(100);
    }
    return false;
}

std::vector<std::wstring> ReadInstallLogLines() {
    std::vector<std::wstring> lines;
    // Each CR LF line is converted on its own, so a conversion never spans two lines; a missing
    // log gives no lines.
    for (const std::string& line : SplitLines(ReadFileBytes(kInstallLogPath))) lines.push_back(From936(line));
    return lines;
}
