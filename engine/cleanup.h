// Clearing what an earlier installation in the same folder left: its
// uninstall keys, the files and folders of the delete list, and the desktop
// shortcut it recorded.
#pragma once

#include <windows.h>

#include "engine/install_dir.h"

// Reads the record in installDirWide ("unins000.dat" before "uninstall.dat")
// and deletes the two Uninstall keys named by its display-name block, each
// only when it registers an installation in that folder.
void RemovePreviousUninstallKeys(const wchar_t* installDirWide);

// Deletes HKLM Uninstall\<name> when its InstallLocation names `folder`, and
// Uninstall\<name>_is1 when its "Inno Setup: App Path" does (32-bit view;
// SameFolder of engine/same_folder.h, as the uninstaller compares). Plain
// deletions: a key with sub-keys stays. A name that is empty or holds a "\"
// deletes nothing.
void RemoveUninstallKeys(const wchar_t* name, const wchar_t* folder);

// Removes every DeleteList entry from installDir ("/" form, ending with "/"):
// a trailing "/" names a folder tree, anything else a file. Only in a folder
// that holds an earlier installation ("unins000.dat", "uninstall.dat" or
// "kavrin.exe"). Each entry is reached from `top`, the folder held open,
// through handles (engine/held_walk.h): an entry below a link inside the
// folder is skipped, and a link as the entry is removed itself. Results are
// ignored. installDirWide: the same folder in its "\" form.
void RunDeleteList(const SlashInstallDir& installDir, const wchar_t* installDirWide, HANDLE top);

// Reads the record now in installDir and deletes the all-users
// desktop links it names: the link-name block (unless it is an Inno Setup
// log) and the display-name block followed by ".lnk". Only plain file names
// are used, and a link only when it starts a program directly in installDir.
void RemovePreviousDesktopLinks(const FinalInstallDir& installDir);
