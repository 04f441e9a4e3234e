// Removing the installed files from the install folder: exactly the payload
// of the manifest this uninstaller was built with and the files the installer
// itself writes there, never anything a user added, never through a link.
#pragma once

#include <windows.h>

// The install folder as the uninstaller holds it: its path ("\" form, no
// trailing separator), a handle that holds it open (engine/folder_pin.h) and
// this program's own file in it.
struct InstallFolder {
    const wchar_t* path;
    HANDLE held;
    const wchar_t* self;
};

// Deletes every payload file and installer-made file of the folder, then
// each of their folders that is left empty, deepest first. `self` (which
// Windows keeps while it runs) is skipped. Every item is reached from the
// held folder through handles (engine/held_walk.h), so nothing can be
// swapped in between a check and a deletion: a path with a link (junction
// or symbolic link) on the way is skipped; a link in a file's or folder's
// place is removed itself.
void RemoveInstalledFiles(const InstallFolder& folder);

// The install folder when only `self` is left in it: `self` and then the
// folder are registered for deletion at the next restart (in that order, as
// Windows carries them out). With anything else left, only `self` is
// registered and the folder stays with the user's files. Only where no
// standard user may rename the folder or one above it
// (engine/restart_delete.h); otherwise both stay and the install log names
// each ("skip restart delete: <path>"). False when nothing was registered or
// Windows refused the registration.
bool RemoveSelfAndFolderAtRestart(const wchar_t* folder, const wchar_t* self);
