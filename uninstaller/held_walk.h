// Reaching the payload below the install folder through handles only. Each
// folder on the way is opened inside the one before it (never by a path
// from the drive), as itself, and held until the item at the end has been
// checked and deleted through its own handle. Another program that renames
// a folder on the way, or puts a link in its place, changes nothing we
// reach: a link met on the way ends the walk, and the item at the end is
// opened as itself, so a link in its place is deleted as a link (where the
// system opens links as themselves: Wine follows them, so there a link's
// target is never deleted and the link stays). This holds even where the
// system lets others rename folders we hold open (Wine does, for programs
// outside it).
#pragma once

#include <windows.h>

enum class HeldDelete {
    File,         // a file, or a link in its place
    EmptyFolder,  // a folder that holds nothing (the system refuses any other), or a link in its place
};

// Deletes `relative` ("a\b\c": "\" separators, no empty, "." or ".."
// steps; at most 259 UTF-16 units) below the folder held open by `top`.
// False when nothing was deleted: the item or a folder on the way is
// missing, a folder on the way is a link, the item is not of the kind asked
// for, or the system refused.
bool DeleteBelow(HANDLE top, const wchar_t* relative, HeldDelete what);
