#include "engine/post_install.h"

#include <windows.h>

#include "engine/command_text.h"
#include "engine/file_ops.h"
#include "engine/folder_pin.h"
#include "engine/held_walk.h"
#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/install_run.h"
#include "engine/product_names.h"
#include "engine/sales_id.h"
#include "engine/trusted_files.h"
#include "engine/usage_report.h"
#include "platform/codepage.h"
#include "platform/join_path.h"
#include "platform/quoted_argument.h"
#include "platform/start_program.h"
#include "platform/win_handles.h"
#include "platform/write_whole.h"

namespace {

constexpr int kEncodedBytes = 500;
constexpr size_t kIconCommandBytes = 310;
constexpr size_t kOfferCommandBytes = 1200;

// int kavrin_encode(out, *outLength (in: capacity), in, inLength, 1, 0); 0 on success.
using KavrinEncode = int(__cdecl*)(char*, int*, const char*, int, int, int);

// The product's library, by full path, with dependencies looked up only in
// its own folder and System32.
HMODULE LoadProductLibrary(const wchar_t* path) {
    HMODULE library = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        // Windows 7 without KB2533623 knows neither flag.
        library = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }
    return library;
}

// An offer's run path is a program relative to the install folder, perhaps
// followed by arguments; either may contain blanks. The program is the
// shortest part of it, ending at a blank or at its end, that is a file in
// the install folder (as Windows would search, but never outside the
// folder), and it is started quoted. Nothing is started when no part is.
void RunOffer(const DirBytes& installDir, const char* runPath) {
    const size_t length = TextLength(runPath);
    for (size_t end = 0; end <= length; ++end) {
        if (end < length && runPath[end] != ' ') continue;
        wchar_t program[kPathUnits];
        const FileHandle held = OpenTrustedInstalledFile(installDir, runPath, end, program);
        if (!held) continue;
        BoundedString<char, kOfferCommandBytes> command;
        char narrow[kNameBytes];
        if (WideTo936(program, narrow, kNameBytes) && AppendQuoted(command, narrow, Quotes::Always) &&
            command.append(runPath + end)) {
            RunNarrowCommand(command.c_str());
        } else {
            LogSkippedEntry(runPath);
        }
        return;
    }
}

}  // namespace

bool IsWindows64() {
#ifdef _WIN64
    return true;
#else
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, BOOL*);
    FARPROC found = GetProcAddress(GetModuleHandleW(L"kernel32"), "IsWow64Process");
    BOOL wow64 = FALSE;
    return found != nullptr &&
           reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(found))(GetCurrentProcess(), &wow64) && wow64;
#endif
}

int WriteSalesId(const FinalInstallDir& installDir, HANDLE top, HeldFolders::Existing existing) {
    // Read as UTF-16 and converted to code page 936 explicitly: the narrow
    // call would answer in the system's code page, which may be another.
    wchar_t modulePathWide[kPathUnits];
    const DWORD length = GetModuleFileNameW(nullptr, modulePathWide, kPathUnits);
    char modulePath[kNameBytes];
    char salesId[kSalesIdBytes];
    if (length == 0 || length >= kPathUnits || !WideTo936(modulePathWide, modulePath, kNameBytes) ||
        !ParseSalesId(modulePath, salesId, sizeof salesId)) {
        return 0;
    }

    // The folder is made (and held) before the library runs, the file
    // written after; both are reached from the held install folder through
    // handles, never through a link or a hard link (engine/held_walk.h).
    HeldFolders walk(top, HeldFolders::Missing::Create, existing);
    DWORD error = ERROR_SUCCESS;
    size_t unmade = 0;
    walk.Reach(kSalesIdEntry, error, unmade);

    // Only the library this run wrote, checked through a handle that keeps it
    // so until it is mapped. It stays loaded: the encoder may keep state.
    wchar_t library[kPathUnits];
    const FileHandle held =
        OpenTrustedInstalledFile(installDir.text, kProductLibrary936, sizeof kProductLibrary936 - 1, library);
    HMODULE product = held ? LoadProductLibrary(library) : nullptr;
    FARPROC found = product != nullptr ? GetProcAddress(product, kSalesIdEncoder936) : nullptr;
    if (found == nullptr) return 0;
    const KavrinEncode encode = reinterpret_cast<KavrinEncode>(reinterpret_cast<void*>(found));

    char encoded[kEncodedBytes] = {};
    int encodedLength = kEncodedBytes;
    if (encode(encoded, &encodedLength, salesId, static_cast<int>(TextLength(salesId)), 1, 0) != 0) return 0;
    // Never trust a reported length beyond the buffer.
    if (encodedLength < 0 || encodedLength > kEncodedBytes) return 0;

    // Stored as a text file: every line feed as CR LF.
    char text[2 * kEncodedBytes];
    DWORD textBytes = 0;
    const int wanted = encoded[0] != 0 ? encodedLength : 0;
    for (int i = 0; i < wanted; ++i) {
        if (encoded[i] == '\n') text[textBytes++] = '\r';
        text[textBytes++] = encoded[i];
    }
    const FileHandle file = walk.Create(kSalesIdEntry, error, unmade);
    return file && WriteWhole(file.get(), text, textBytes) == ERROR_SUCCESS && SetEndOfFile(file.get()) ? 1 : 0;
}

void RunOfferSteps(const FinalInstallDir& installDir, const InstallRun& run) {
    for (int i = 0; i < kMaxOffers; ++i) {
        if (run.offerSelected[i] != 0) {
            RunOffer(installDir.text, OfferText.OfferRunPath[i]);
        } else if (i >= run.offerCount) {
            return;
        } else {
            ReportUsageEvent("Col", OfferText.OfferDeclineEvent[i], " canceladdsoftware");
        }
    }
}

void LaunchIconAnimation(const FinalInstallDir& installDir) {
    const char* program = IsWindows64() ? kIconProgram64Bit936 : kIconProgram32Bit936;
    BoundedString<char, kIconCommandBytes> command;
    wchar_t wide[kIconCommandBytes];
    // The shortcut name is one argument: quoted when it holds a blank.
    if (!AppendQuotedCommand(command, installDir.text, '\\', program) ||
        !command.append(" -install_kavrin_icon_animation ") ||
        !AppendQuoted(command, Manifest.ShortcutName, Quotes::WhenBlank) ||
        !From936ToWide(command.c_str(), wide, kIconCommandBytes)) {
        LogSkippedEntry(program);
        return;
    }
    wchar_t checked[kPathUnits];
    const FileHandle held = OpenTrustedInstalledFile(installDir.text, program, TextLength(program), checked);
    if (held) RunAndWait(wide);
}

void LaunchInstalledProgram(const DirBytes& runDir) {
    const char* name = Product.Program936;
    wchar_t program[kPathUnits];
    wchar_t folder[kPathUnits];
    DirBytes installDir;
    FinalInstallDirBytes(runDir, installDir);
    if (!From936ToWide(installDir, folder, kPathUnits)) return;
    // The worker has let the folder go: held again, so that the path started
    // below names the file checked below.
    FolderPin pin;
    if (!pin.Pin(folder)) return;
    // Started only when this run wrote it; the handle is held until the
    // process exists.
    const FileHandle held = OpenTrustedInstalledFile(installDir, name, TextLength(name), program);
    if (!held) return;
    StartProgram(program, nullptr, 0);
}
