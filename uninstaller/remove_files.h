// Removing the installed files from the install folder: exactly the payload
// of the manifest this uninstaller was built with and the files the installer
// itself writes there, never anything a user added, never through a link.
#pragma once

#include <windows.h>

// Deletes every payload file and installer-made file of `folder` ("\" form,
// no trailing separator), then each of their folders that is left empty,
// deepest first. `self` (this program's own file, which Windows keeps while
// it runs) is skipped. A path with a link (junction or symbolic link) on the
// way below `folder` is skipped; a link in a file's place is removed itself.
void RemoveInstalledFiles(const wchar_t* folder, const wchar_t* self);

// The install folder when only `self` is left in it: `self` and then the
// folder are registered for deletion at the next restart (in that order, as
// Windows carries them out). With anything else left, only `self` is
// registered and the folder stays with the user's files. False when Windows
// refused the registration.
bool RemoveSelfAndFolderAtRestart(const wchar_t* folder, const wchar_t* self);
