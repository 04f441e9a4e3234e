#include "engine/usage_report.h"

#include <windows.h>

#include "engine/command_text.h"
#include "engine/file_ops.h"
#include "engine/install_log_win.h"
#include "engine/restart_delete.h"
#include "platform/codepage.h"
#include "platform/quoted_argument.h"
#include "platform/start_program.h"
#include "platform/win_handles.h"

namespace {

constexpr WORD kReporterId = 3001;
constexpr DWORD kReportWaitMs = 1000;
constexpr size_t kCommandBytes = 1200;

using CommandText = BoundedString<char, kCommandBytes>;

}  // namespace

void RunNarrowCommand(const char* commandLine) {
    char buffer[kCommandBytes];  // CreateProcessA may write into it
    CommandText text;
    if (!text.assign(commandLine)) {
        LogSkippedEntry(commandLine);
        return;
    }
    for (size_t i = 0; i <= text.size(); ++i) buffer[i] = text.c_str()[i];

    StartProgramNarrow(buffer, kReportWaitMs);
}

void ReportUsageEvent(const char* prefix, const char* argument, const char* suffix) {
    char folder[kNameBytes];
    char path[MAX_PATH];
    const DWORD folderBytes = GetTempPathA(sizeof folder, folder);
    if (folderBytes == 0 || folderBytes >= sizeof folder || GetTempFileNameA(folder, prefix, 0, path) == 0) return;

    wchar_t widePath[kPathUnits];
    if (!From936ToWide(path, widePath, kPathUnits)) return;
    ExtractResourceToFile(kReporterId, L"EXE", widePath);
    // Never deleted at restart: Windows would delete it by path, and the
    // temporary folder is the user's own (its owner), so an unelevated program
    // of the same user could rename the folder before then and put a link to
    // another folder in its place (engine/restart_delete.h would always refuse
    // it). The copy stays, and the log says so.
    LogKeptUntilRestart(path);

    CommandText command;
    const bool composed = AppendQuoted(command, path, Quotes::WhenBlank) && command.push_back(' ') &&
                          command.append(argument) && (suffix == nullptr || command.append(suffix));
    if (!composed) {
        LogSkippedEntry(argument);
        return;
    }
    // The temporary folder is writable by unelevated programs of the same
    // user: the handle keeps the copy as checked until the tool has started.
    const FileHandle verified = OpenResourceCopy(widePath, kReporterId, L"EXE");
    if (!verified) return;
    RunNarrowCommand(command.c_str());
}
