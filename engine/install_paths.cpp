/*
 * Joins the install folder and a manifest entry into one UTF-16 path, and measures the folder in
 * UTF-16 units.
 */
#include "engine/install_paths.h"

#include "engine/install_log_win.h"
#include "engine/manifest_limits.h"
#include "platform/codepage.h"

bool ComposeInstallPath(const char* installDir, const char* entry, wchar_t (&wide)[kPathUnits]) {
    BoundedString<char, kNameBytes> path;
    // Any step that fails logs the entry and rejects it; nothing is truncated.
    if (!path.assign(installDir) || !path.append(entry) || !From936ToWide(path.c_str(), wide, kPathUnits)) {
        LogSkippedEntry(entry);
        return false;
    }
    return true;
}

size_t InstallDirUnits(const char* installDir) {
    wchar_t wide[kPathUnits];
    return From936ToWide(installDir, wide, kPathUnits) ? TextLength(wide) : 0;
}
