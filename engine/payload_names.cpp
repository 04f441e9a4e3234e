/*
 * Compares a manifest entry with a name prefix, folding ASCII case and backslashes while comparing
 * code page 936 double-byte pairs exactly.
 */
#include "engine/payload_names.h"

#include "platform/lead_byte.h"

namespace {

char Folded(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    if (c == '\\') return '/';
    return c;
}

}  // namespace

bool PayloadEntryMatches(const char* entry, const char* name, size_t length) {
    size_t i = 0;
    while (i < length) {
        if (entry[i] == 0 || name[i] == 0) return false;
        // A lead byte at the last position within length is folded like a single byte.
        if (IsLeadByte936(static_cast<unsigned char>(name[i])) && i + 1 < length) {
            if (entry[i] != name[i] || entry[i + 1] != name[i + 1]) return false;
            i += 2;
            continue;
        }
        if (Folded(entry[i]) != Folded(name[i])) return false;
        ++i;
    }
    // The entry must end exactly at length, so a longer entry sharing the prefix fails.
    return entry[length] == 0;
}
