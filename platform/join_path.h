// Joining a folder and a name into a bounded buffer. Portable: UTF-16
// (wchar_t, char16_t) and code page 936 (char) paths and registry keys.
#pragma once

#include <cstddef>

#include "platform/bounded_string.h"
#include "platform/lead_byte.h"

// True when the first `length` units of `text` end with `separator` as a
// character of its own. In code page 936 text is read character by character:
// the second byte of a two-byte character may be 0x5C ("\") and is no
// separator.
inline bool EndsWithSeparator(const char* text, size_t length, char separator = '\\') {
    bool lastIsSeparator = false;
    for (size_t i = 0; i < length; ++i) {
        if (IsLeadByte936(static_cast<unsigned char>(text[i])) && i + 1 < length) {
            ++i;
            lastIsSeparator = false;
        } else {
            lastIsSeparator = text[i] == separator;
        }
    }
    return lastIsSeparator;
}

template <typename CharT>
bool EndsWithSeparator(const CharT* text, size_t length, CharT separator = CharT('\\')) {
    return length > 0 && text[length - 1] == separator;
}

// folder, then `separator` unless the folder already ends with it, then
// name. Only the separator being inserted counts as one already there ("/"
// does not stand for "\"), so a join never changes the folder's own form.
// An empty folder gives separator + name. False when the result does not
// fit: out then holds an empty string, never a cut path, which would name
// another file.
template <typename CharT, size_t Capacity>
bool JoinPath(const CharT* folder, const CharT* name, BoundedString<CharT, Capacity>& out,
              CharT separator = CharT('\\')) {
    if (out.assign(folder) && (EndsWithSeparator(folder, out.size(), separator) || out.push_back(separator)) &&
        out.append(name)) {
        return true;
    }
    out.clear();
    return false;
}
