#include "engine/install_paths.h"

#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "platform/codepage.h"

bool ComposeInstallPath(const char* entry, wchar_t (&wide)[kPathUnits]) {
    BoundedString<char, kNameBytes> path;
    if (!path.assign(Manifest.InstallDir) || !path.append(entry) || !From936ToWide(path.c_str(), wide, kPathUnits)) {
        LogSkippedEntry(entry);
        return false;
    }
    return true;
}
