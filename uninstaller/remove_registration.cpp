#include "uninstaller/remove_registration.h"

#include <windows.h>

#include "engine/install_dir_win.h"
#include "engine/product_names.h"
#include "platform/join_path.h"
#include "platform/registry_string.h"
#include "platform/win_handles.h"

namespace {

using KeyPath = BoundedString<wchar_t, 300>;

bool HoldsNothing(const wchar_t* key) {
    RegKey opened;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | kMachineView, opened.receive()) != ERROR_SUCCESS) {
        return false;
    }
    DWORD subKeys = 0, values = 0;
    return RegQueryInfoKeyW(opened.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr,
                            nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subKeys == 0 && values == 0;
}

// A plain deletion: a key that has sub-keys stays.
void DeleteKey(const wchar_t* key) { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, kMachineView, 0); }

// The long form of `path` in `out` (the path as given when it has none);
// without final separators.
void LongForm(const wchar_t* path, WidePath& out) {
    wchar_t expanded[kPathUnits];
    const DWORD units = GetLongPathNameW(path, expanded, kPathUnits);
    if (units == 0 || units >= kPathUnits || !out.assign(expanded)) out.assign(path);
    while (out.size() > 3 && (out[out.size() - 1] == L'\\' || out[out.size() - 1] == L'/'))
        out.truncate(out.size() - 1);
}

bool SameFolder(const wchar_t* a, const wchar_t* b) {
    WidePath longA, longB;
    LongForm(a, longA);
    LongForm(b, longB);
    return !longA.empty() && CompareStringOrdinal(longA.c_str(), -1, longB.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// `program` (a path, or a command whose first part is a quoted path) lies
// directly in `folder`.
bool ProgramIn(const wchar_t* program, const wchar_t* folder) {
    WidePath path;
    if (program[0] == L'"') {
        size_t end = 1;
        while (program[end] != 0 && program[end] != L'"') ++end;
        if (program[end] != L'"' || !path.append(program + 1, end - 1)) return false;
    } else if (!path.assign(program)) {
        return false;
    }
    size_t cut = path.size();
    while (cut > 0 && path[cut - 1] != L'\\') --cut;
    if (cut <= 1) return false;
    path.truncate(cut - 1);
    return SameFolder(path.c_str(), folder);
}

// The string value `value` of HKLM\`key` (32-bit view), when it names
// `folder` as `names` says.
bool ValueNamesFolder(const wchar_t* key, const wchar_t* value, const wchar_t* folder,
                      bool (*names)(const wchar_t*, const wchar_t*)) {
    RegKey opened;
    wchar_t text[kPathUnits + 2];
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | kMachineView, opened.receive()) ==
               ERROR_SUCCESS &&
           ReadRegistryString(opened.get(), value, text, kPathUnits + 2) && names(text, folder);
}

}  // namespace

void RemoveRegistration(const ProductNames& names, const wchar_t* folder) {
    KeyPath uninstall;
    if (JoinPath(kUninstallKeyPrefix, names.displayName, uninstall) &&
        ValueNamesFolder(uninstall.c_str(), kInstallLocationValue, folder, SameFolder)) {
        DeleteKey(uninstall.c_str());
    }

    // The product's key, then the maker's when nothing else of theirs is left in it.
    if (ValueNamesFolder(kProductKey, kProductPathValue, folder, ProgramIn)) DeleteKey(kProductKey);
    if (HoldsNothing(kMakerKey)) DeleteKey(kMakerKey);

    RegKey runKey;
    if (ValueNamesFolder(kRunKey, kRunValue, folder, ProgramIn) &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE | kMachineView, runKey.receive()) ==
            ERROR_SUCCESS) {
        RegDeleteValueW(runKey.get(), kRunValue);
    }
}
