// The install-folder operations on the manifest's InstallDir, with the
// environment, current folder and registry of the running process.
#pragma once

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/product_names.h"

// Expands "{NAME}" from the environment and makes InstallDir absolute.
void ResolveInstallDir();

// Replaces InstallDir by the "InstallLocation" an earlier installation
// registered under the product's display name. False (InstallDir unchanged)
// when there is none or it does not fit.
bool PreviousLocationLookup();

// Worker step 1: InstallDir in "/" form with a trailing "/"; `installDirWide`
// receives the "\" form in UTF-16 (empty when it cannot be converted).
void NormalizeInstallDir(WidePath& installDirWide);

// "\" form without a trailing separator, for registration.
void FinalizeInstallDir();

// The fallback folder when the configured variable cannot be used:
// "C:\program files\" followed by the product key.
extern const char kInstallDirFallbackParent[];

// HKEY_LOCAL_MACHINE keys are always opened in the 32-bit view, which is what
// the shipped 32-bit installer sees on 64-bit Windows.
constexpr REGSAM kMachineView = KEY_WOW64_32KEY;
