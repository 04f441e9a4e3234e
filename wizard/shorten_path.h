// Shortening of the install folder shown on the welcome page. Portable.
#pragma once

#include <cstddef>

// Units of the text buffer ShortenPathOnce works on (terminator included).
constexpr size_t kDisplayPathUnits = 260;

// Removes one more folder level just in front of the last component:
// "C:\Program Files\Foo\Bar\app" becomes "C:\Program Files\Foo\...\app",
// then "C:\Program Files\...\app", then "C:\...\app"; a fourth call fails.
// An earlier "\...\" is first folded back into one "\". False, with `text`
// unchanged, when there is nothing left to remove, when `capacity` (UTF-16
// units) is not kDisplayPathUnits, or when the result would not fit.
bool ShortenPathOnce(char16_t* text, size_t capacity);
