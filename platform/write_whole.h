// Writing a whole buffer to a file handle.
#pragma once

#include <windows.h>

// Writes all `size` bytes at the file's position, in as many calls as it
// takes. ERROR_SUCCESS, or the reason the rest could not be written
// (ERROR_HANDLE_DISK_FULL for a write that stored nothing without an error);
// what was written before a failure stays in the file.
DWORD WriteWhole(HANDLE file, const void* bytes, DWORD size);
