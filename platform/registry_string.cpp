#include "registry_string.h"

bool ReadRegistryString(HKEY key, const wchar_t* name, wchar_t* out, size_t units) {
    if (units == 0) return false;
    // Read into a zero-filled buffer with its last unit kept free, so a text
    // stored without a terminator still ends in one.
    for (size_t i = 0; i < units; ++i) out[i] = 0;
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>((units - 1) * sizeof(wchar_t));
    const bool read = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes) ==
                          ERROR_SUCCESS &&
                      (type == REG_SZ || type == REG_EXPAND_SZ);
    if (!read) out[0] = 0;
    return read;
}
