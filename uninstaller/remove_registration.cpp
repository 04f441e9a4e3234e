/*
 * Deletes the product's registry entries under HKEY_LOCAL_MACHINE in kMachineView. Before each
 * deletion, ValueNamesFolder must find that the entry points at this folder. The Uninstall key
 * path is built from the checked display name. The maker's key is tested for emptiness after the
 * product key is deleted, because that deletion can empty it.
 */
#include "uninstaller/remove_registration.h"

#include <windows.h>

#include "engine/install_dir_win.h"
#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "engine/same_folder.h"
#include "platform/join_path.h"
#include "platform/win_handles.h"

namespace {

using KeyPath = BoundedString<wchar_t, 300>;

// True only when the key opens and holds neither sub-keys nor values. A missing or unreadable key
// counts as not empty, so it is never deleted.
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

void RemoveRegistration(const ProductNames& names, const wchar_t* folder) {
    KeyPath uninstall;
    if (JoinPath(kUninstallKeyPrefix, names.displayName, uninstall) &&
        ValueNamesFolder(uninstall.c_str(), kInstallLocationValue, folder, SameFolder)) {
        DeleteKey(uninstall.c_str());
    }

    // The product's key, then the maker's when nothing else of theirs is left in it.
    if (ValueNamesFolder(Product.ProductKey, Product.PathValue, folder, ProgramInFolder)) {
        DeleteKey(Product.ProductKey);
    }
    // This must follow the product key's deletion, which may remove the maker key's last sub-key.
    if (HoldsNothing(Product.MakerKey)) DeleteKey(Product.MakerKey);

    // The Run key is opened for writing only when its value starts a program in this folder. Only
    // that value goes; the Run key itself stays.
    RegKey runKey;
    if (ValueNamesFolder(kRunKey, Product.RunValue, folder, ProgramInFolder) &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE | kMachineView, runKey.receive()) ==
            ERROR_SUCCESS) {
        RegDeleteValueW(runKey.get(), Product.RunValue);
    }
}
