// Reading a registry string value into a bounded buffer.
#pragma once

#include <windows.h>

#include <cstddef>

// The REG_SZ or REG_EXPAND_SZ value `name` of the open key, as stored
// (REG_EXPAND_SZ not expanded), into out, which holds `units` UTF-16 units,
// terminator included. A text stored without its terminator is read whole
// and terminated here. False when the value is missing, of another type, or
// longer than units - 1: out then holds an empty string, never a cut text.
bool ReadRegistryString(HKEY key, const wchar_t* name, wchar_t* out, size_t units);
