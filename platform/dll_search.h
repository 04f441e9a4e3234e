// Restricts where this process loads DLLs from, before anything else runs:
// an elevated installer started from a downloads folder must not pick up a
// planted DLL from there.
#pragma once

void RestrictDllSearch();
