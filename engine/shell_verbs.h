// Shell verbs this elevated process runs on links in the user's profile
// ("taskbarpin", "taskbarunpin"), without running a command of the user's.
#pragma once

// The first key under HKEY_CURRENT_USER through which the current user's
// classes could define or redirect `verb` (ASCII) on a link to a program
// ("Software\Classes\lnkfile", or "Software\Classes\*\shell" when it holds
// the verb); null when the user's classes hold none of them.
const char* UserClassesOverrideVerb(const char* verb);

// Runs `verb` (ASCII) on `file` through the shell, with a hidden window,
// unless UserClassesOverrideVerb: then nothing runs and the install log gets
// the line "skip <verb>: HKCU\<key>". Where the shell has no such verb
// nothing happens either.
void RunShellVerb(const char* verb, const wchar_t* file);
