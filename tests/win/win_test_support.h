// Helpers shared by the Windows tests: paths of the built programs, scratch
// folders on the Wine machine, running a program, reading files back.
#pragma once

#include <windows.h>

#include <set>
#include <string>
#include <vector>

#include "platform/win_handles.h"

// The installer's exit codes in the silent forms: every step did its work;
// the folder was refused or could not be made or held (nothing written); a
// payload entry could not be written.
constexpr int kExitInstalled = 2;
constexpr int kExitFolderRefused = 3;
constexpr int kExitPayloadIncomplete = 1;

// Folder of the running test program (build/win64/bin).
std::wstring ThisFolder();
// The installer built beside the tests.
std::wstring InstallerPath();
// The folder of the sample product programs (build/win64/samples).
std::wstring SamplesFolder();

// C:\kavrin-tests\<name>, removed with everything in it; created when `create`.
std::wstring FreshFolder(const std::wstring& name, bool create = true);
// Removes a folder with everything in it; a missing folder is fine.
void RemoveTree(const std::wstring& folder);

std::string ReadFileBytes(const std::wstring& path);

// The bytes of resource (type, id) of a module (null: this program); empty,
// with `found` false, when there is none.
std::string ResourceBytes(HMODULE module, WORD id, const wchar_t* type, bool* found = nullptr);
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);
bool FolderExists(const std::wstring& path);

std::wstring Utf8ToWide(const std::string& text);
std::string WideTo936(const std::wstring& text);
std::wstring From936(const std::string& text);

// A program a test started: its process (invalid when it did not start, and
// for a program of Wine's host, which Wine starts without one) and id. The
// thread handle is closed at once.
struct StartedProgram {
    KernelHandle process;
    DWORD id = 0;
    DWORD error = ERROR_SUCCESS;  // CreateProcessW's when nothing started
};

// Starts a command line, shown normally, in workingFolder (empty: ours);
// `program` names the executable when it is not to be taken from the
// command line. Nothing waits for it. A start that fails prints
// "CreateProcessW error <code>: <command line>", which cmake/wine/run.sh
// recognises.
StartedProgram StartTestProgram(const std::wstring& commandLine, const std::wstring& workingFolder = L"",
                                const std::wstring& program = L"");

// A ceiling for a wait on Wine: ms times KAVRIN_WINE_TIME_FACTOR (1 to 8;
// 4 when the 32-bit Wine runs in QEMU's emulator, where every process start,
// message round trip and timer costs several times more; 1 when unset).
DWORD WaitCeiling(DWORD ms);

// Runs a command line and waits for it; the exit code, or -1 when it did not
// start or did not end within WaitCeiling(timeoutMs) (it is then ended).
int RunProgram(const std::wstring& commandLine, const std::wstring& workingFolder, DWORD timeoutMs);

// Wraps a path in double quotes.
std::wstring Quoted(const std::wstring& path);

// One line of the journal the sample programs write.
struct JournalEntry {
    std::wstring program, commandLine, workingFolder;
};

// Points the sample programs started from now on (by this process and its
// children) at a fresh journal file and returns its path.
std::wstring StartJournal(const std::wstring& name);
std::vector<JournalEntry> ReadJournal(const std::wstring& path);

// The journal's start lines of `program` (kavrin.exe also journals the close
// requests it receives; those are left out).
std::vector<JournalEntry> StartedPrograms(const std::wstring& journal, const wchar_t* program);

// The ids of the running processes whose executable is named exeName (any
// letter case). A program the installer starts is in this list from its
// start until it ends, so what an installer started is seen at once after
// it exits: in this list if still running, in the journal if it already ran.
std::set<DWORD> ProcessIdsNamed(const wchar_t* exeName);

// The product's programs that an installer started since `before` was taken
// with SnapshotProductPrograms: running ones by their new process ids, ended
// ones by their journal lines. Empty when none was started.
struct ProductPrograms {
    std::vector<std::pair<std::wstring, std::set<DWORD>>> running;
};
ProductPrograms SnapshotProductPrograms();
// `only`, when given, limits the answer to that program.
std::vector<std::wstring> ProductProgramsStartedSince(const ProductPrograms& before, const std::wstring& journal,
                                                      const wchar_t* only = nullptr);

// Posts the sample product's journal mark (kJournalMarkMessage, lParam
// `number`) to its main window and waits up to WaitCeiling(timeoutMs) for
// "mark <number>" in the journal: then every close request posted to that
// window before the mark has been journalled. False when none came.
bool JournalRoundTrip(HWND productWindow, const std::wstring& journal, LPARAM number, DWORD timeoutMs);

// Full paths of the temporary files named <prefix>XXXX.tmp in the temporary
// folder, as Windows' temporary-file service names them.
std::set<std::wstring> TemporaryFiles(const wchar_t* prefix);

// The icon program the installer starts on this Windows and the one it must
// not start: "VAVavod64.exe" on a 64-bit Windows (a 64-bit test program, or a
// 32-bit one under WOW64), "VAVavod.exe" on a 32-bit Windows (the shipped
// build's tests under the pure 32-bit Wine).
struct IconPrograms {
    const wchar_t* started;
    const wchar_t* notStarted;
};
IconPrograms IconProgramsOfThisWindows();

// The Unix path of an existing file or folder of the Wine machine; empty
// when there is none (not under Wine, or no such file).
std::string UnixPath(const std::wstring& path);

// Runs a native Unix program (Wine starts those too) and waits up to
// timeoutMs; Wine does not report such a program's exit code reliably, so
// callers check what it did.
void RunUnix(const std::wstring& commandLine, DWORD timeoutMs);

// Makes `link` a symbolic link to `target` with ln, as a user of the machine
// would (Wine cannot make links itself). True when the link exists.
bool MakeSymlink(const std::wstring& link, const std::wstring& target);
// Removes a folder with everything in it from the Unix side, links as links:
// Wine cannot remove a link to a folder that holds anything. Waits up to 5 s
// until it is gone; a missing folder is fine.
void RemoveTreeFromUnixSide(const std::wstring& folder);
// A junction or symbolic link, as Windows shows it.
bool IsReparsePoint(const std::wstring& path);

// Closes the running sample product (kavrin.exe) through its marked window, if
// one shows up within WaitCeiling(timeoutMs). True when a window was found.
bool CloseSampleProduct(DWORD timeoutMs);

// The lines of C:\windows\install.log (CR LF removed), converted from code
// page 936.
std::vector<std::wstring> ReadInstallLogLines();
