// Removing what the installer registered under HKEY_LOCAL_MACHINE, in the
// 32-bit view the shipped installer writes: the Uninstall key named by the
// product's display name, the product's own key and the start-up Run value.
#pragma once

#include "uninstaller/product_record.h"

// Missing keys and values are fine. Each of the three goes only when it names
// `folder` (this uninstaller's folder, "\" form): the Uninstall key by its
// InstallLocation, the product's key by its program path, the Run value by
// the program it starts. Another installation of the product elsewhere keeps
// its registration. The maker's key "SOFTWARE\tovel" goes only when nothing
// else is left in it (other products of the maker may keep their keys
// there).
void RemoveRegistration(const ProductNames& names, const wchar_t* folder);
