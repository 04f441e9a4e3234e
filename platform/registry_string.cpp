#include "platform/registry_string.h"

bool ReadRegistryString(HKEY key, const wchar_t* name, wchar_t* out, size_t units) {
    if (units == 0) return false;
    // Read into a zero-filled buffer, so the text ends at the first zero unit,
    // stored or not (our own writer stores none). It fits when the last unit
    // is still zero.
    for (size_t i = 0; i < units; ++i) out[i] = 0;
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(units * sizeof(wchar_t));
    const bool stored =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &bytes) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ);
    const bool read = stored && out[units - 1] == 0;
    if (!read) out[0] = 0;
    return read;
}
