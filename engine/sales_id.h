// The sales id carried in the installer's own file name. Portable.
#pragma once

#include <cstddef>

constexpr size_t kSalesIdBytes = 300;  // terminator included

// From the installer's full path (code page 936): the text after the first
// "+" of the file name and before the last "." of the path, as in
// kavrin_setup+12345.exe. False (out empty) when there is no "+" in the file
// name, no "." after it with at least one character between, or the id does
// not fit outBytes.
bool ParseSalesId(const char* modulePath, char* out, size_t outBytes);
