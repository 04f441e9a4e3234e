// What an install folder's text may be, before anything is written into it.
// Portable.
//
// The folder comes from the command line, the manifest or the wizard, and the
// installer writes into it with administrator rights. A text that Windows
// would read as something other than a plain folder on a local drive is
// refused: characters forbidden in paths, device and namespace forms
// ("\\.\", "\\?\"), UNC paths ("\\server\share"), and names ending in a dot
// or a blank (Windows drops those silently, so "C:\kav " would land in
// "C:\kav"). Texts are code page 936 and scanned by character, so the trail
// byte of a double-byte character is never taken for "\" or "|".
#pragma once

#include <cstddef>

enum class FolderTextVerdict {
    Usable,
    Empty,
    ForbiddenCharacter,  // < > " | ? * or a control character, or ":" other than after a drive letter
    DeviceOrNetwork,     // starts with two separators: "\\.\", "\\?\", "\\server\share"
    NameEndsWithDotOrBlank,
};

// The text may be relative: "." and ".." are names, not names ending in a dot.
FolderTextVerdict CheckFolderText(const char* text);

// True when the absolute folder `text` is a drive's root: "X:" or "X:\" ("/"
// as well).
bool IsDriveRoot(const char* text);

// A short reason for the debugger output, in English.
const char* FolderTextVerdictReason(FolderTextVerdict verdict);
