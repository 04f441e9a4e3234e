// Whether a path read from somewhere else (a registry value, a link's target)
// names the install folder. The installer, clearing an earlier installation,
// and the uninstaller both act on registration only when it does, so they
// compare one way.
#pragma once

// The same folder: compared in their long forms (a short 8.3 name of an
// existing folder counts as its long name), without final separators and
// without regard to letter case. A text that is empty names no folder.
bool SameFolder(const wchar_t* a, const wchar_t* b);

// The file `path` lies directly in `folder`: its folder is SameFolder as
// `folder`. A path through ".." ("C:\kv2\..\other\a.exe") names no folder
// of ours. `path` is cut in place to its folder (on false, perhaps not).
bool CutPathInFolder(wchar_t* path, const wchar_t* folder);

// CutPathInFolder for a copy of `program`, a path or a command whose first
// part is a quoted path.
bool ProgramInFolder(const wchar_t* program, const wchar_t* folder);

// The string value `value` of HKEY_LOCAL_MACHINE\`key` (32-bit view) names
// `folder` as `names` (SameFolder or ProgramInFolder) says.
bool ValueNamesFolder(const wchar_t* key, const wchar_t* value, const wchar_t* folder,
                      bool (*names)(const wchar_t*, const wchar_t*));
