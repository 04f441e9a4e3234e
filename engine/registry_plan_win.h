// Registering the product with Windows: the Uninstall entry, the product's
// own key and the start-up Run value. Every write is traced in the install log.
#pragma once

#include "engine/install_dir.h"

// Creates subKey (with every missing parent) under the root named rootName
// and stores valueName = data as REG_SZ without its terminator (2 bytes per
// UTF-16 unit). HKEY_LOCAL_MACHINE keys are written in the 32-bit view.
// Appends the log lines of the write. True when the value was stored; false
// (logged with the error code) when the key could not be made or the value
// not written.
bool WriteRegistryString(const char* rootName, const wchar_t* subKey, const wchar_t* valueName, const wchar_t* data);

// Writes the values of the registration plan for installDir in order, the
// start-up Run value only when runAtStartup is set.
void RegisterProduct(const FinalInstallDir& installDir, bool runAtStartup);
