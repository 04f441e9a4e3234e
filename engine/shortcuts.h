// The product's shortcuts: three in the all-users start menu, and the Quick
// Launch, taskbar and all-users desktop links of the shortcut trio.
#pragma once

#include "engine/file_ops.h"
#include "engine/install_dir.h"

// Creates or overwrites the link file linkPath to target, with `arguments`
// (may be null), the target's folder as working folder and a normal window.
// Initialises COM for its own use. False when the link could not be saved.
bool CreateShellLink(const wchar_t* target, const wchar_t* linkPath, const wchar_t* arguments);

// The file-system path the link file linkPath starts (environment strings
// expanded), read through the shell link object without resolving it.
// Initialises COM for its own use. False when it is no link, names no file
// path (a shell item only) or the path has 258 units or more.
bool ReadShellLinkTarget(const wchar_t* linkPath, wchar_t (&target)[kPathUnits]);

// Start menu\<display name>\: the product ("-e=4"), the network repair tool
// and the uninstaller, in installDir.
void CreateStartMenuShortcuts(const FinalInstallDir& installDir);

// Quick Launch ("-e=5"), the taskbar's pinned folder ("-e=5") and the
// all-users desktop ("-e=1"); earlier Quick Launch and pinned links are
// unpinned and replaced.
void CreateDesktopAndTaskbarShortcuts(const FinalInstallDir& installDir);
