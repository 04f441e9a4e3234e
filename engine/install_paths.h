// Paths inside the install folder, composed from the worker's folder in its
// "/" form (ending with "/") and a manifest table entry.
#pragma once

#include "engine/file_ops.h"

// installDir ("/" form, ending with "/") followed by entry, in UTF-16. False,
// with a log line naming the entry, when it would not fit 259 units: the
// entry is then skipped, never cut into another path.
bool ComposeInstallPath(const char* installDir, const char* entry, wchar_t (&wide)[kPathUnits]);

// Where the entry starts in a path ComposeInstallPath made from installDir:
// installDir's length in UTF-16 units (0 when it does not convert, and then
// no path is composed from it).
size_t InstallDirUnits(const char* installDir);
