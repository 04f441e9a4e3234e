// Conversions between UTF-16 and code page 936, the narrow encoding of every
// text the installer stores. Both fail rather than cut: on failure the output
// holds an empty string.
#pragma once

#include <windows.h>

constexpr UINT kCodePage936 = 936;

// Characters code page 936 cannot hold become "?". outBytes counts the
// terminator.
bool WideTo936(const wchar_t* text, char* out, int outBytes);

// outUnits counts the terminator.
bool From936ToWide(const char* text, wchar_t* out, int outUnits);
