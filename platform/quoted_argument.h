// Putting a program path (or any one argument) into a command line, in
// double quotes, so Windows reads it whole: unquoted, "C:\Program Files\a.exe"
// would start "C:\Program". Portable: UTF-16 and code page 936 text (a blank
// and a double quote are single bytes there and never a trail byte).
#pragma once

#include <cstddef>

#include "platform/bounded_string.h"

template <typename CharT>
bool ContainsBlank(const CharT* text) {
    for (; *text != CharT(0); ++text) {
        if (*text == CharT(' ')) return true;
    }
    return false;
}

enum class Quotes { Always, WhenBlank };

// Appends text, in double quotes always or only when it holds a blank. The
// text is taken as it is: a double quote inside it would end the quoting
// early, so callers pass paths (which cannot hold one) or check first. False
// when it does not fit: out then holds what it held before.
template <typename CharT, size_t Capacity>
bool AppendQuoted(BoundedString<CharT, Capacity>& out, const CharT* text, Quotes quotes) {
    const size_t before = out.size();
    const bool quoted = quotes == Quotes::Always || ContainsBlank(text);
    if ((!quoted || out.push_back(CharT('"'))) && out.append(text) && (!quoted || out.push_back(CharT('"')))) {
        return true;
    }
    out.truncate(before);
    return false;
}
