#include "engine/shell_verbs.h"

#include <windows.h>
#include <shellapi.h>

#include "engine/install_log.h"
#include "engine/install_log_win.h"
#include "platform/codepage.h"
#include "platform/win_handles.h"

// ShellExecute finds a verb's command in HKEY_CLASSES_ROOT, which even for an
// elevated process is the machine's classes with the current user's
// (HKCU\Software\Classes) laid over them, and the user's win. Any program the
// user runs unelevated may write there: a "lnkfile\shell\taskbarunpin\command"
// of theirs would be run by us with administrator rights.
//
// Why skipping rather than asking the shell for the machine's classes only:
// on Windows 7 and 8 the pin verbs are no command but the shell's taskbar
// handler (a context-menu handler), found through the merged classes.
// Whether a class key handed to ShellExecuteEx (SEE_MASK_CLASSKEY) still
// reaches it cannot be tried on Wine, and if not, pinning would stop on
// every machine; skipping costs the pin only where the user's classes hold
// one of these keys, which a new Windows profile does not.
//
// Why these keys are enough on Windows 7 to 11: for a link the shell gathers
// verbs from the class of ".lnk" (its progid "lnkfile", or the user's choice
// of progid), "SystemFileAssociations\.lnk", "*" and
// "AllFilesystemObjects", and passes some on to the link's target, a program
// ("exefile", "SystemFileAssociations\.exe"). A user's key that names a COM
// class (DelegateExecute, a context-menu handler under "shellex") cannot
// bring in code of the user's: COM in an elevated process reads the machine's
// class registrations only, so such a key can reach only what an
// administrator installed. The keys that a redirect lives in are checked
// whole (".lnk", "lnkfile", the user's choice, "SystemFileAssociations\.lnk"),
// the others at the verb.
//
// What this leaves open: the check and the shell's own lookup are two reads,
// so a key the user writes in the moment between them is not seen.
namespace {

// Under HKEY_CURRENT_USER. The first kWholeKeys are checked whole; the others
// are a class's "shell" key, checked at the verb.
const char* const kUserKeys[] = {
    "Software\\Classes\\.lnk",
    "Software\\Classes\\lnkfile",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.lnk\\UserChoice",
    "Software\\Classes\\SystemFileAssociations\\.lnk",
    "Software\\Classes\\*\\shell",
    "Software\\Classes\\AllFilesystemObjects\\shell",
    "Software\\Classes\\exefile\\shell",
    "Software\\Classes\\SystemFileAssociations\\.exe\\shell",
};
constexpr size_t kWholeKeys = 4;

// `name` under `parent` is there and, when `sub` is given, holds `sub`. A key
// there but closed to us counts as there: never run on doubt.
bool Present(HKEY parent, const char* name, const char* sub) {
    RegKey key;
    const LSTATUS status = RegOpenKeyExA(parent, name, 0, KEY_QUERY_VALUE, key.receive());
    if (status == ERROR_FILE_NOT_FOUND || status == ERROR_PATH_NOT_FOUND) return false;
    return sub == nullptr || status != ERROR_SUCCESS || Present(key.get(), sub, nullptr);
}

}  // namespace

const char* UserClassesOverrideVerb(const char* verb) {
    for (size_t i = 0; i < sizeof kUserKeys / sizeof kUserKeys[0]; ++i) {
        if (Present(HKEY_CURRENT_USER, kUserKeys[i], i < kWholeKeys ? nullptr : verb)) return kUserKeys[i];
    }
    return nullptr;
}

void RunShellVerb(const char* verb, const wchar_t* file) {
    const char* key = UserClassesOverrideVerb(verb);
    if (key == nullptr) {
        wchar_t wide[32];  // the verbs are short ASCII names
        if (From936ToWide(verb, wide, 32)) ShellExecuteW(nullptr, wide, file, nullptr, nullptr, SW_HIDE);
        return;
    }
    LogLine line;
    if (line.assign("skip ") && line.append(verb) && line.append(": HKCU\\") && line.append(key)) {
        InstallLog(InstallLog::Mode::Append).Line(line.c_str());
    }
}
