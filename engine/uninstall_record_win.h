// Writes the uninstall record of this installation and starts the install
// log afresh with the record step's lines.
#pragma once

// installFolder: the install folder in UTF-16 with "\" separators. Failures
// are only logged; the installation goes on.
void WriteUninstallRecord(const wchar_t* installFolder);
