/*
 * Decides whether a file may be left to Windows to delete at restart. It registers the file only
 * when the caller has found that others cannot rename its folders, and otherwise records in the
 * install log that the file stays.
 */
#include "engine/restart_delete.h"

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/folder_acl_win.h"
#include "engine/install_log.h"
#include "engine/install_log_win.h"
#include "platform/codepage.h"

bool OthersMayRenameFolderOrAbove(const wchar_t* folder) { return StandardUserMayMove(folder, nullptr, true); }

bool DeleteAtRestart(const wchar_t* path, bool safe) {
    if (safe) return MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
    // Twice the wide units, since code page 936 spends at most two bytes per unit; a path that
    // fails to convert leaves no log line.
    char narrow[kPathUnits * 2];
    if (WideTo936(path, narrow, sizeof narrow)) LogKeptUntilRestart(narrow);
    return false;
}

void LogKeptUntilRestart(const char* path) {
    LogLine line;
    if (line.assign("skip restart delete: ") && line.append(path)) {
        InstallLog(InstallLog::Mode::Append).Line(line.c_str());
    }
}
