// The options page's rules for the folder the user typed or chose. Portable.
//
// Texts are code page 936 (a run's folder, 260 bytes): a byte 0x81..0xFE starts a
// double-byte character whose second byte may be 0x5C ("\") or 0x7C ("|").
// Each rule here reads the text by character or by the byte before a "\", so
// such a trail byte is never cut off or taken for a separator or a forbidden
// character.
#pragma once

#include "engine/install_dir.h"

// How the user asked to install: the install button or the Enter key. The
// two differ in their trailing-separator condition, the order of their
// checks and the texts of their notices.
enum class InstallTrigger { Button, Enter };

// Removes a final "\" from `dir` when the byte before it is a single-byte
// character (1..127) or there is no byte before it. A byte of 128 or more may
// be the lead byte of a character whose trail byte is that "\": the "\" is
// then kept. Enter removes it only from a text of 5 bytes or more, so "C:\"
// stays "C:\". Then the blanks at the end go (never the first byte), as the
// install worker trims its folder: typed text holds no blank made from a
// character code page 936 lacks (those arrive as "?", a forbidden character),
// so a final blank is a slip of the keyboard, not a sign of a lost character.
void TrimTypedFolder(DirBytes& dir, InstallTrigger trigger);

// True when one of / : * ? " < > | is a character of `dir` at byte index 3 or
// later (the first three bytes, as in "C:\", are not examined).
bool HasForbiddenPageCharacter(const char* dir);

// "X:\..." : byte 1 is ":" and byte 2 is "\".
bool HasDriveForm(const char* dir);

// `chosen` (a folder from the folder browser) + "\" unless it already ends
// with a separator + `productKey`, or "kavrin" when that is empty. False,
// with `dir` unchanged, when the result would not fit 259 bytes: a cut
// folder would name a different folder.
bool StoreChosenFolder(DirBytes& dir, const char* chosen, const char* productKey);
