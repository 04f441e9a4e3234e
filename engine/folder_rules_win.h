// The checks an install folder passes before anything is written into it,
// on the running system: its text (engine/folder_rules.h), not a drive's
// root, not an existing file, and neither a link nor under one.
#pragma once

// Null when the absolute folder `dir` (code page 936) may be installed into,
// else the reason in English, for the debugger output or a log. A symbolic
// link or junction as the folder or as any folder above it is refused (it
// would send the delete list and the payload elsewhere); a volume mounted
// into a folder is a legitimate parent.
const char* InstallFolderRefusal(const char* dir);

// The command-line folder: its text checked, made absolute against the
// current folder, checked again as a folder and stored in InstallDir. False,
// with the reason in the debugger output and InstallDir unchanged, when it
// is refused. Characters code page 936 cannot hold become blanks first.
bool StoreCommandLineFolder(const wchar_t* argument);

// Writes "install folder refused, nothing is installed: <reason>" to the
// debugger output.
void ReportRefusedFolder(const char* reason);
