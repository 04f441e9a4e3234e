#include "engine/restart_delete.h"

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/folder_acl.h"
#include "engine/install_log.h"
#include "engine/install_log_win.h"
#include "platform/codepage.h"

namespace {

// A folder's owner and DACL: a few hundred bytes for Windows' own folders;
// one that does not fit is not read, and counts as renamable.
constexpr DWORD kDescriptorBytes = 2048;

struct Descriptor {
    alignas(4) BYTE bytes[kDescriptorBytes];
    DWORD size;  // 0: not read
};

void Read(const wchar_t* folder, Descriptor& out) {
    DWORD needed = 0;
    out.size = GetFileSecurityW(folder, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, out.bytes,
                                kDescriptorBytes, &needed) &&
                       needed <= kDescriptorBytes
                   ? needed
                   : 0;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool OthersMayRenameFolderOrAbove(const wchar_t* folder) {
    const bool onDrive = folder[0] != 0 && folder[1] == L':' && IsSeparator(folder[2]);
    if (!onDrive) return true;
    Descriptor read[2];
    int current = 0;
    for (size_t i = 2;; ++i) {
        const bool end = folder[i] == 0;
        // A folder ends at a separator or at the end; the drive's root at its
        // separator.
        if ((end || IsSeparator(folder[i])) && (i == 2 || !IsSeparator(folder[i - 1]))) {
            WidePath prefix;
            if (!prefix.append(folder, i == 2 ? 3 : i)) return true;
            Read(prefix.c_str(), read[current]);
            const Descriptor& self = read[current];
            const Descriptor& above = read[1 - current];
            if (i != 2 && OthersMayRename(self.bytes, self.size, above.bytes, above.size)) return true;
            current = 1 - current;
        }
        if (end) return false;
    }
}

bool DeleteAtRestart(const wchar_t* path, bool safe) {
    if (safe) return MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) != FALSE;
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
