#include "post_install.h"

#include <windows.h>
#include <stdio.h>

#include "engine/command_text.h"
#include "engine/file_ops.h"
#include "engine/install_log.h"
#include "engine/sales_id.h"
#include "install_manifest.h"
#include "platform/codepage.h"
#include "platform/win_handles.h"
#include "startup/usage_report.h"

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
void RunOffer(const char* runPath) {
    const size_t length = TextLength(runPath);
    for (size_t end = 0; end <= length; ++end) {
        if (end < length && runPath[end] != ' ') continue;
        BoundedString<char, kOfferCommandBytes> program, command;
        wchar_t wide[kPathUnits];
        if (!program.assign(Manifest.InstallDir) || !program.push_back('\\') || !program.append(runPath, end) ||
            !From936ToWide(program.c_str(), wide, kPathUnits)) {
            continue;
        }
        if (!IsFile(wide)) continue;
        if (command.push_back('"') && command.append(program.c_str()) && command.push_back('"') &&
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

int WriteSalesId(const wchar_t* installFolder) {
    char modulePath[kNameBytes];
    const DWORD length = GetModuleFileNameA(nullptr, modulePath, sizeof modulePath);
    char salesId[kSalesIdBytes];
    if (length == 0 || length >= sizeof modulePath || !ParseSalesId(modulePath, salesId, sizeof salesId)) return 0;

    WidePath config, library, target;
    if (!JoinPath(installFolder, L"\\config", config) || !JoinPath(installFolder, L"\\qz.dll", library) ||
        !JoinPath(config.c_str(), L"\\subSalesID.txt", target)) {
        return 0;
    }
    if (!IsFolder(config.c_str())) CreateDirectoryW(config.c_str(), nullptr);

    // The library stays loaded: the product's encoder may keep state.
    HMODULE product = LoadProductLibrary(library.c_str());
    FARPROC found = product != nullptr ? GetProcAddress(product, "kavrin_encode") : nullptr;
    if (found == nullptr) return 0;
    const KavrinEncode encode = reinterpret_cast<KavrinEncode>(reinterpret_cast<void*>(found));

    char encoded[kEncodedBytes] = {};
    int encodedLength = kEncodedBytes;
    if (encode(encoded, &encodedLength, salesId, static_cast<int>(TextLength(salesId)), 1, 0) != 0) return 0;
    // Never trust a reported length beyond the buffer.
    if (encodedLength < 0 || encodedLength > kEncodedBytes) return 0;

    // A text-mode stream: every line feed is stored as CR LF.
    FILE* file = _wfopen(target.c_str(), L"wt");
    if (file == nullptr) return 0;
    if (encoded[0] != 0) fwrite(encoded, 1, static_cast<size_t>(encodedLength), file);
    fclose(file);
    return 1;
}

void RunOfferSteps() {
    for (int i = 0; i < kMaxOffers; ++i) {
        if (Offers.OfferSelected[i] != 0) {
            RunOffer(OfferText.OfferRunPath[i]);
        } else if (i >= Offers.OfferCount) {
            return;
        } else {
            ReportUsageEvent("Col", OfferText.OfferDeclineEvent[i], " canceladdsoftware");
        }
    }
}

void LaunchIconAnimation() {
    const char* program = IsWindows64() ? "VAVavod64.exe -install_kavrin_icon_animation " : "VAVavod.exe -install_kavrin_icon_animation ";
    BoundedString<char, kIconCommandBytes> command;
    wchar_t wide[kIconCommandBytes];
    if (!AppendQuotedCommand(command, Manifest.InstallDir, '\\', program) || !command.append(Manifest.ShortcutName) ||
        !From936ToWide(command.c_str(), wide, kIconCommandBytes)) {
        LogSkippedEntry(program);
        return;
    }
    RunAndWait(wide);
}

void LaunchInstalledProgram(const wchar_t* fileName) {
    wchar_t dir[kPathUnits];
    WidePath program;
    if (!From936ToWide(Manifest.InstallDir, dir, kPathUnits) || !program.assign(dir) || !program.push_back(L'\\') ||
        !program.append(fileName)) {
        return;
    }
    STARTUPINFOW startup = NormalStartupInfo();
    PROCESS_INFORMATION started = {};
    if (CreateProcessW(program.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                       &startup, &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}
