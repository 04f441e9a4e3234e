/*
 * Scans a name unit by unit, once, and rejects it at the first forbidden separator; null and empty
 * names fail both checks.
 */
#include "engine/safe_names.h"

bool IsPlainFileName(const char16_t* name) {
    if (name == nullptr || name[0] == 0) return false;
    bool onlyDots = true;
    for (const char16_t* p = name; *p != 0; ++p) {
        if (*p == u'\\' || *p == u'/' || *p == u':') return false;
        // For example, ".." stays all dots and is refused, while ".a" clears onlyDots and passes.
        onlyDots = onlyDots && *p == u'.';
    }
    return !onlyDots;
}

bool IsChildKeyName(const char16_t* name) {
    if (name == nullptr || name[0] == 0) return false;
    for (const char16_t* p = name; *p != 0; ++p) {
        if (*p == u'\\') return false;
    }
    return true;
}
