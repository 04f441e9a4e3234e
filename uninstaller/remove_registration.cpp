#include "remove_registration.h"

#include <windows.h>

#include "engine/install_dir_win.h"
#include "engine/registry_plan.h"
#include "platform/codepage.h"
#include "platform/win_handles.h"

namespace {

using KeyPath = BoundedString<wchar_t, 300>;

const wchar_t kRunValueName[] = L"kavrin";

bool WideKey(const char* key936, KeyPath& out) {
    wchar_t wide[300];
    return From936ToWide(key936, wide, 300) && out.assign(wide);
}

// The parent of `key` (the text before its last "\"); false for a top key.
bool ParentKey(const KeyPath& key, KeyPath& parent) {
    size_t cut = key.size();
    while (cut > 0 && key[cut - 1] != L'\\') --cut;
    if (cut <= 1 || !parent.assign(key.c_str())) return false;
    parent.truncate(cut - 1);
    return true;
}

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

}  // namespace

void RemoveRegistration(const ProductNames& names) {
    KeyPath uninstall;
    if (uninstall.assign(kUninstallKeyPrefix) && uninstall.append(names.displayName)) DeleteKey(uninstall.c_str());

    KeyPath product, maker;
    if (WideKey(kProductKey936, product)) {
        DeleteKey(product.c_str());
        if (ParentKey(product, maker) && HoldsNothing(maker.c_str())) DeleteKey(maker.c_str());
    }

    KeyPath run;
    RegKey runKey;
    if (WideKey(kRunKey936, run) &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, run.c_str(), 0, KEY_SET_VALUE | kMachineView, runKey.receive()) ==
            ERROR_SUCCESS) {
        RegDeleteValueW(runKey.get(), kRunValueName);
    }
}
