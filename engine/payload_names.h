// Matching a name from a command or run path against a payload entry.
// Portable.
#pragma once

#include <cstddef>

// True when `entry` (a NUL-terminated payload path of the manifest) names the
// same file as the first `length` bytes of `name`: "/" and "\" are the same
// separator and ASCII letters match in either case, as Windows would open
// them. Code page 936 characters compare byte for byte, so a trail byte is
// never folded or taken for a separator.
bool PayloadEntryMatches(const char* entry, const char* name, size_t length);
