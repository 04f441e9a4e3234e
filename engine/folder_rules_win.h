// The checks an install folder passes before anything is written into it,
// on the running system: its text (engine/folder_rules.h), not a drive's
// root, not an existing file, and neither a link nor under one.
#pragma once

#include "engine/folder_rules.h"
#include "engine/install_dir.h"

// Null when the absolute folder `dir` (code page 936) may be installed into,
// else the reason in English, for the debugger output or a log. A symbolic
// link or junction as the folder or as any folder above it is refused (it
// would send the delete list and the payload elsewhere); a volume's root
// mounted into a folder and reparse points that are no links are not
// (IsOrLiesUnderLink).
const char* InstallFolderRefusal(const char* dir);

// Makes the folder text `dir` (code page 936, zero-filled, as a run's folder)
// the absolute form Windows will use for it: against the current folder,
// "." and ".." resolved, "/" made "\". Every source of the install folder
// goes through it before any rule, so the rules see what is installed into
// ("C:\x\.." is "C:\", a drive's root). False, `dir` unchanged, when
// that form cannot be made or does not fit 259 bytes, and when the text
// rules (engine/folder_rules.h, with finalDots) refuse the text: it stays
// for them.
bool MakeFolderAbsolute(DirBytes& dir, FinalDots finalDots = FinalDots::Refused);

// The command-line folder: its text checked, made absolute against the
// current folder, checked again as a folder and stored in `dir` (a run's
// folder). False, with the reason in the debugger output and `dir`
// unchanged, when it is refused. Characters code page 936 cannot hold become
// blanks first.
bool StoreCommandLineFolder(const wchar_t* argument, DirBytes& dir);

// True when the absolute folder `absolute` (UTF-16, "X:\...") or a folder
// above it (below its drive) is a reparse point that RefusesReparsePoint
// (engine/folder_rules.h) refuses: a symbolic link, a junction to anything
// but a volume's root, any other name surrogate. The installer's rule for
// the folder it installs into and Uninstall.exe's for the folder it removes
// from. Folders that do not exist yet end the walk.
bool IsOrLiesUnderLink(const wchar_t* absolute);

// Writes "install folder refused, nothing is installed: <reason>" to the
// debugger output.
void ReportRefusedFolder(const char* reason);
