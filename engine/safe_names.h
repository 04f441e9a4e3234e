// Checks on names read from an earlier installation's record. The record lies
// in a folder other users may be able to write, and this installer runs
// elevated, so a name is used only where it cannot reach outside the place it
// is meant for. Portable: no Windows header.
#pragma once

// A file name without any path: not empty, no "\", "/" or ":", and not made
// of dots alone ("." and ".." name folders).
bool IsPlainFileName(const char16_t* name);

// A registry key name that stays a direct child of its parent: not empty and
// without "\".
bool IsChildKeyName(const char16_t* name);
