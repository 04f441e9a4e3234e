// Removing the shell links the installer made: the start-menu folder with its
// three links, the Quick Launch link, the pinned taskbar link and the
// all-users desktop link, all named by the checked record.
#pragma once

#include "uninstaller/product_record.h"

// Links that are missing are fine. The start-menu folder goes only when it
// is empty afterwards; the shell's own folders (Quick Launch, the pinned
// folder, the desktop) always stay.
void RemoveShortcuts(const ProductNames& names);
