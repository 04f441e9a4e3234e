// Deleting at the next restart (MoveFileEx with MOVEFILE_DELAY_UNTIL_REBOOT)
// only where nobody can swap the path in between. Windows carries out the
// deletion by path, as the system, long after we have gone: had a user
// without administrator rights renamed the folder, or one above it, and put
// a link to another folder in its place, the other folder's file of that
// name would go, and the folder itself with it.
#pragma once

// True when a user without administrator rights may rename `folder`
// (absolute, "X:\..." in UTF-16; a final separator is allowed) or a folder
// above it, or give itself the right to (engine/folder_acl.h,
// OthersMayRename, on the descriptors of each folder and the one above it).
// A folder whose descriptor cannot be read counts as renamable; a path that
// is not of that form too.
bool OthersMayRenameFolderOrAbove(const wchar_t* folder);

// Registers `path` for deletion at the next restart when `safe` (no such
// user may rename its folder or one above it: !OthersMayRenameFolderOrAbove).
// Otherwise it stays, and the install log gets the line
// "skip restart delete: <path>". False when not registered.
bool DeleteAtRestart(const wchar_t* path, bool safe);

// The install log's line for a file left where it is ("skip restart delete: "
// and `path`, code page 936).
void LogKeptUntilRestart(const char* path);
