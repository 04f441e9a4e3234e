// The decision on the two names at the head of the uninstall record beside
// the uninstaller, apart from reading the file (uninstaller/product_record.h
// reads it). Portable: no Windows header.
#pragma once

#include "engine/uninstall_record.h"

enum class RecordCheck {
    Usable,
    Missing,    // no "uninstall.dat" in the folder (or it cannot be read)
    Malformed,  // shorter than its 192-byte head, or a text code page 936 cannot convert
    Unsafe,     // a name that is not plain, or a link name without ".lnk"
    Foreign,    // names other than the product's own
};

// The names an uninstaller was built for, in code page 936, as its product's
// installer writes them into the record (EncodeUninstallRecord): the link
// name is shortcutName + ".lnk".
struct OwnNames {
    const char* shortcutName;
    const char* displayName;
};

// What the record's `head` (code page 936) is for the product named `own`;
// `linkName` and `displayName` are the head's two texts in UTF-16. Unsafe
// when the link name is not a plain file name ending in ".lnk", or the display
// name is not a plain file name that is also a direct child key name (it
// names the Uninstall key and the start-menu folder); else Foreign when the
// texts are not own's byte for byte; else Usable. The names are judged on
// their own before they are compared: the rules hold for whatever names a
// product is built with (its manifest may name it "..").
RecordCheck CheckRecordNames(const RecordHead& head, const char16_t* linkName, const char16_t* displayName,
                             const OwnNames& own);
