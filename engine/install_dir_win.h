// The install-folder operations on a run's folder (InstallRun::installDir,
// or the worker's copy of it), with the environment, current folder and
// registry of the running process. The manifest's configured folder is read,
// never written.
#pragma once

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/install_dir.h"
#include "engine/product_names.h"

// Stores `configured` (the manifest's InstallDir, "{PROGRAMFILES}/kavrin")
// in `dir` with "{NAME}" expanded from the environment, made absolute.
void ResolveInstallDir(const char* configured, DirBytes& dir);

// Replaces `dir` by the "InstallLocation" an earlier installation registered
// under the product's display name, made absolute. False (`dir` unchanged)
// when there is none or it does not fit.
bool PreviousLocationLookup(DirBytes& dir);

// Worker step 1: `dir` receives the run's folder `runDir` in "/" form with
// a trailing "/"; `installDirWide` receives the "\" form in UTF-16 (empty
// when it cannot be converted).
void NormalizeInstallDir(const DirBytes& runDir, SlashInstallDir& dir, WidePath& installDirWide);

// The "\" form without a trailing separator, for registration and after.
void FinalizeInstallDir(const SlashInstallDir& dir, FinalInstallDir& final);

// The fallback folder when the configured variable cannot be used:
// "C:\program files\" followed by the product key.
extern const char kInstallDirFallbackParent[];

// HKEY_LOCAL_MACHINE keys are always opened in the 32-bit view, which is what
// the shipped 32-bit installer sees on 64-bit Windows.
constexpr REGSAM kMachineView = KEY_WOW64_32KEY;
