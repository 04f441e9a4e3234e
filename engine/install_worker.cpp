#include "install_worker.h"

#include <stdint.h>

#include "engine/file_ops.h"
#include "engine/install_log.h"
#include "install_dir.h"
#include "install_manifest.h"
#include "platform/codepage.h"
#include "startup/install_dir_win.h"
#include "startup/run_values.h"

namespace {

constexpr DWORD kPauseAfterDeleteListMs = 1000;

using NarrowPath = BoundedString<char, kNameBytes>;

// InstallDir (in "/" form, ending with "/") followed by a table entry, in
// UTF-16. False, with a log line, when it would not fit 259 units.
bool ComposeInstallPath(const char* entry, wchar_t (&wide)[kPathUnits]) {
    NarrowPath path;
    if (!path.assign(Manifest.InstallDir) || !path.append(entry) || !From936ToWide(path.c_str(), wide, kPathUnits)) {
        LogSkippedEntry(entry);
        return false;
    }
    return true;
}

void EnsureTrailingSlash() {
    NarrowPath dir;
    if (dir.assign(Manifest.InstallDir) && !dir.empty() && dir[dir.size() - 1] != '/' && dir.push_back('/')) {
        StoreDir(Manifest.InstallDir, dir.c_str());
    }
}

}  // namespace

void ExtractPayload() {
    const NameTable& payload = Manifest.PayloadList;
    for (int32_t i = 0; i < payload.count; ++i) {
        wchar_t path[kPathUnits];
        if (!ComposeInstallPath(payload.entries[i], path)) continue;
        CreateParentDirectories(path);
        ExtractResourceToFile(static_cast<WORD>(kPayloadFirstId + i), L"IKV", path);
    }
}

int InstallWorker(int shortcutsAllowed) {
    (void)shortcutsAllowed;
    WidePath installDirWide;
    NormalizeInstallDir(installDirWide);

    Sleep(kPauseAfterDeleteListMs);
    EnsureTrailingSlash();
    ExtractPayload();

    FinalizeInstallDir();

    InstallDone.store(true, std::memory_order_release);
    return 0;
}

DWORD WINAPI InstallWorkerThread(void* shortcutsAllowed) {
    return static_cast<DWORD>(InstallWorker(static_cast<int>(reinterpret_cast<intptr_t>(shortcutsAllowed))));
}
