/*
 * Binds the portable install-folder rules to the running process. GetEnvironmentVariableA and
 * GetCurrentDirectoryA feed ResolveInstallDirWith, and the registry supplies an earlier
 * installation's location. The typed "/" and "\" forms of a run's folder are made by wrapping the
 * byte rules. FinalizeInstallDir takes NormalizeInstallDir's result, so it runs second.
 */
#include "engine/install_dir_win.h"

#include "engine/folder_rules_win.h"
#include "engine/install_dir.h"
#include "platform/codepage.h"
#include "platform/join_path.h"
#include "platform/registry_string.h"
#include "platform/win_handles.h"

const char kInstallDirFallbackParent[] = "C:\\program files\\";

namespace {

// Both Windows calls already answer as DirEnvironment asks: the length written, 0 on failure, or
// the size needed; the context is unused.
uint32_t LookupVariable(const char* name, char* out, uint32_t outBytes, void*) {
    return GetEnvironmentVariableA(name, out, outBytes);
}

uint32_t CurrentDirectory(char* out, uint32_t outBytes, void*) { return GetCurrentDirectoryA(outBytes, out); }

}  // namespace

void ResolveInstallDir(const char* configured, DirBytes& dir) {
    BoundedString<char, kNameBytes> fallback;
    // A fallback too long for 259 bytes is cleared rather than passed on cut short.
    if (!fallback.assign(kInstallDirFallbackParent) || !fallback.append(Manifest.ProductKey)) fallback.clear();
    // The manifest compiler keeps the configured folder under 260 bytes.
    StoreDir(dir, configured);
    const DirEnvironment environment{LookupVariable, CurrentDirectory, nullptr};
    ResolveInstallDirWith(dir, fallback.c_str(), environment);
    MakeFolderAbsolute(dir);
}

bool PreviousLocationLookup(DirBytes& dir) {
    WidePath key;
    wchar_t displayName[kPathUnits];
    // Every failure up to and including StoreDir returns false with dir unchanged.
    if (!From936ToWide(Manifest.ProductDisplayName, displayName, kPathUnits) ||
        !JoinPath(kUninstallKeyPrefix, displayName, key)) {
        return false;
    }
    RegKey uninstall;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | kMachineView, uninstall.receive()) !=
        ERROR_SUCCESS) {
        return false;
    }
    // Our own writer stores the text without a terminator; the reader adds one.
    wchar_t location[kPathUnits];
    if (!ReadRegistryString(uninstall.get(), kInstallLocationValue, location, kPathUnits)) return false;
    char narrow[kNameBytes];
    if (!WideTo936(location, narrow, kNameBytes) || !StoreDir(dir, narrow)) return false;
    // The earlier location is anybody's text: the rules see its final form.
    MakeFolderAbsolute(dir);
    return true;
}

void NormalizeInstallDir(const DirBytes& runDir, SlashInstallDir& dir, WidePath& installDirWide) {
    memcpy(dir.text, runDir, sizeof dir.text);
    DirBytes backslashForm;
    NormalizeInstallDirBytes(dir.text, backslashForm);
    wchar_t wide[kPathUnits];
    // Cleared first, so a failed conversion leaves it empty instead of holding an earlier folder.
    installDirWide.clear();
    if (From936ToWide(backslashForm, wide, kPathUnits)) installDirWide.assign(wide);
}

void FinalizeInstallDir(const SlashInstallDir& dir, FinalInstallDir& final) {
    memcpy(final.text, dir.text, sizeof final.text);
    FinalizeInstallDirBytes(final.text);
}
