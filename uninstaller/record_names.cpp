/*
 * Judges the record's names first on their own shape, then against the product's compiled-in
 * code-page-936 bytes, and returns the first verdict that fails.
 */
#include "uninstaller/record_names.h"

#include "engine/safe_names.h"
#include "platform/bounded_string.h"

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Ends in ".lnk" in any letter case, after at least one unit of its own.
bool EndsWithLnk(const char16_t* name) {
    const size_t length = TextLength(name);
    // A length of 4 or less is refused because ".lnk" alone has no name before it; "a.LNK" (length
    // 5) passes.
    if (length <= 4) return false;
    const char16_t* end = name + length - 4;
    return end[0] == u'.' && Lower(end[1]) == u'l' && Lower(end[2]) == u'n' && Lower(end[3]) == u'k';
}

bool SameBytes(const char* a, const char* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    // Equal only when both texts end together, so "ab" against "abc" fails.
    return *a == *b;
}

}  // namespace

RecordCheck CheckRecordNames(const RecordHead& head, const char16_t* linkName, const char16_t* displayName,
                             const OwnNames& own) {
    if (!IsPlainFileName(linkName) || !EndsWithLnk(linkName) || !IsPlainFileName(displayName) ||
        !IsChildKeyName(displayName)) {
        return RecordCheck::Unsafe;
    }
    BoundedString<char, kRecordLinkBytes> ownLink;
    // The product's own link name is rebuilt here as shortcutName + ".lnk" in a bounded buffer;
    // when it does not fit, the record counts as Foreign.
    if (!ownLink.assign(own.shortcutName) || !ownLink.append(".lnk") || !SameBytes(head.linkName, ownLink.c_str()) ||
        !SameBytes(head.displayName, own.displayName)) {
        return RecordCheck::Foreign;
    }
    return RecordCheck::Usable;
}
