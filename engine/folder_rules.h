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
#include <cstdint>

enum class FolderTextVerdict {
    Usable,
    Empty,
    ForbiddenCharacter,  // < > " | ? * or a control character, or ":" other than after a drive letter
    DeviceOrNetwork,     // starts with two separators: "\\.\", "\\?\", "\\server\share"
    NameEndsWithDotOrBlank,
};

// Whose folder text it is, for a dot at the end of its last name. Refused
// for the command line and every stored folder (Windows would make "C:\kav."
// as "C:\kav" while the record and the registry named "C:\kav."). Left to
// Windows for a folder typed on the options page: making it absolute
// (GetFullPathNameW) drops the dots as Windows does when it makes the folder,
// so the page, the worker and the registration all see "C:\kav"; the
// absolute form is checked again with the dots refused.
enum class FinalDots { Refused, LeftToWindows };

// The text may be relative: "." and ".." are names, not names ending in a dot.
FolderTextVerdict CheckFolderText(const char* text, FinalDots finalDots = FinalDots::Refused);

// True when the absolute folder `text` is a drive's root: "X:" or "X:\" ("/"
// as well).
bool IsDriveRoot(const char* text);

// A short reason for the debugger output, in English.
const char* FolderTextVerdictReason(FolderTextVerdict verdict);

// The one rule for reparse points at or above an install folder, for the
// installer and for Uninstall.exe alike (IsOrLiesUnderLink,
// engine/folder_rules_win.h), so that what one installs into the other can
// remove from.
//
// Refused: whatever stands for another name, which is what can send an
// installation or a removal into somebody else's folder: a symbolic link, a
// mount point (junction) whose substitute name is anything but a volume's
// root, and every other tag with the name-surrogate bit (0x20000000: WSL
// links, container-layer links, ... and other vendors' links). A tag of 0
// stands for one that could not be read: refused, as is a mount point
// without a substitute name (`substituteName` null; `units` UTF-16 units,
// no terminator needed).
//
// Accepted: a volume mounted into a folder, whose substitute name is
// exactly "\??\Volume{GUID}\" with a well-formed GUID (an administrator's
// doing; "\??\Volume{GUID}\Program Files\SomeApp" is a junction into
// another product's folder and refused), and tags without the
// name-surrogate bit: cloud files and OneDrive placeholders, deduplication,
// compressed system files, hierarchical storage, container layers, app
// execution aliases. Those keep the data of the folder itself elsewhere but
// name no other folder, so a product installed under a synced folder can be
// installed and removed.
constexpr uint32_t kReparseTagMountPoint = 0xA0000003;
constexpr uint32_t kReparseTagSymlink = 0xA000000C;
constexpr uint32_t kReparseTagNameSurrogate = 0x20000000;
bool RefusesReparsePoint(uint32_t tag, const char16_t* substituteName, size_t units);

// Where the substitute name lies in a mount point's reparse data, as
// FSCTL_GET_REPARSE_POINT answers it (`bytes` bytes: tag, data length,
// reserved, then the name offsets and lengths in bytes and the names):
// `offset` in bytes from the start of `data`, `units` UTF-16 units. False
// when the data is too short for what it says or the name is not whole
// UTF-16 units.
bool MountPointSubstituteName(const uint8_t* data, size_t bytes, size_t& offset, size_t& units);
