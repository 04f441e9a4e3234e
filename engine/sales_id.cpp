#include "engine/sales_id.h"

#include "platform/lead_byte.h"

bool ParseSalesId(const char* modulePath, char* out, size_t outBytes) {
    if (outBytes == 0) return false;
    out[0] = 0;
    // The file name starts after the last "\" that is a separator, not the
    // trail byte of a double-byte character. "+" and "." never are trail bytes.
    const char* name = modulePath;
    const char* lastDot = nullptr;
    for (const char* p = modulePath; *p != 0; ++p) {
        if (IsLeadByte936(static_cast<unsigned char>(*p)) && p[1] != 0) {
            ++p;
            continue;
        }
        if (*p == '\\') name = p + 1;
        if (*p == '.') lastDot = p;
    }
    const char* plus = name;
    while (*plus != 0 && *plus != '+') {
        plus += (IsLeadByte936(static_cast<unsigned char>(*plus)) && plus[1] != 0) ? 2 : 1;
    }
    if (*plus != '+' || lastDot == nullptr || lastDot < plus + 2) return false;
    const size_t length = static_cast<size_t>(lastDot - (plus + 1));
    if (length >= outBytes) return false;
    for (size_t i = 0; i < length; ++i) out[i] = plus[1 + i];
    out[length] = 0;
    return true;
}
