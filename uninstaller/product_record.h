// The uninstall record beside the uninstaller ("uninstall.dat"), read and
// checked before anything is removed. The record lies in a folder other users
// may be able to write, and the uninstaller runs elevated: it is used only
// when its names are the ones compiled into this uninstaller for its product,
// so a forged record cannot point it at another product's key, links or
// folders, and only when those names are plain (uninstaller/record_names.h
// decides).
#pragma once

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/uninstall_record.h"
#include "uninstaller/record_names.h"

// The two names of the record's head, in UTF-16. linkName ends in ".lnk";
// both are plain file names (no separator, drive or dots-only name), and the
// display name is also a direct child key name (it names the Uninstall key and
// the start-menu folder).
struct ProductNames {
    wchar_t linkName[kRecordLinkBytes + 1];
    wchar_t displayName[kRecordNameBytes + 1];
};

// Reads `folder`\uninstall.dat. On Usable, `names` holds this product's
// compiled-in names (which the record repeats byte for byte); on anything
// else, empty texts.
RecordCheck ReadProductNames(const wchar_t* folder, ProductNames& names);
