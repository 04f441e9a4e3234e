/*
 * Works in two passes. The text is first copied into a local buffer with its first "\...\" folded
 * into "\". Then the last two separators of that copy are found, and `text` is rebuilt from the
 * part before the second-to-last one, "\...\" and the last component. Each helper returns its end
 * index when it finds nothing, and the callers test for that.
 */
#include "wizard/shorten_path.h"

namespace {

constexpr char16_t kEllipsis[] = u"\\...\\";
constexpr size_t kEllipsisUnits = 5;

size_t Length(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0) ++n;
    return n;
}

// Index of the first "\...\" in text[0..length), or length when none.
size_t FindEllipsis(const char16_t* text, size_t length) {
    for (size_t i = 0; i + kEllipsisUnits <= length; ++i) {
        size_t k = 0;
        while (k < kEllipsisUnits && text[i + k] == kEllipsis[k]) ++k;
        if (k == kEllipsisUnits) return i;
    }
    return length;
}

// Index of the last "\" in text[0..end), or end when none.
size_t FindLastSeparator(const char16_t* text, size_t end) {
    for (size_t i = end; i > 0; --i) {
        if (text[i - 1] == u'\\') return i - 1;
    }
    return end;
}

}  // namespace

bool ShortenPathOnce(char16_t* text, size_t capacity) {
    if (capacity != kDisplayPathUnits) return false;
    // t: the text with its first "\...\" folded into "\".
    char16_t t[kDisplayPathUnits];
    size_t length = Length(text);
    if (length >= kDisplayPathUnits) return false;
    const size_t ellipsis = FindEllipsis(text, length);
    size_t n = 0;
    for (size_t i = 0; i < length; ++i) {
        if (i == ellipsis) {
            t[n++] = u'\\';
            // Together with the loop's ++i, this skips all 5 units of "\...\" after one "\" has
            // been written for them.
            i += kEllipsisUnits - 1;
            continue;
        }
        t[n++] = text[i];
    }
    length = n;

    const size_t last = FindLastSeparator(t, length);
    if (last == length) return false;
    const size_t cut = FindLastSeparator(t, last);
    // Fails when there is no separator before the last one. For example, "C:\...\app" folds to
    // "C:\app", last is 2, and FindLastSeparator(t, 2) gives 2 back, so a fourth call fails here.
    if (cut == last) return false;
    const size_t lastComponentUnits = length - (last + 1);
    // The result's units plus its terminator must fit in 260. Nothing has been written to `text`
    // yet, so a failure leaves it as it was.
    if (cut + kEllipsisUnits + lastComponentUnits >= kDisplayPathUnits) return false;

    // text = t[0..cut) + "\...\" + the last component.
    size_t at = 0;
    for (size_t i = 0; i < cut; ++i) text[at++] = t[i];
    for (size_t i = 0; i < kEllipsisUnits; ++i) text[at++] = kEllipsis[i];
    for (size_t i = last + 1; i < length; ++i) text[at++] = t[i];
    text[at] = 0;
    return true;
}
