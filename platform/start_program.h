// Starting a program and waiting for it a bounded time. The started program
// is never ended by us: when the wait runs out it simply goes on running.
#pragma once

#include <windows.h>

// Starts a program with a new console and a normally shown window, in the
// caller's working folder, and waits at most waitMs milliseconds for it to
// end (0: returns at once). `program` may be null, the program then being
// the first part of `commandLine`; `commandLine` may be null when `program`
// is given, and is otherwise writable (CreateProcessW may write into it).
// False, with the last error set, when it could not be started.
bool StartProgram(const wchar_t* program, wchar_t* commandLine, DWORD waitMs);

// The same for a command line in the narrow code page (CreateProcessA).
bool StartProgramNarrow(char* commandLine, DWORD waitMs);
