// A pass over the manifest's bytes before the TOML parser sees them. The
// parser (toml++ 3.3, as Debian ships it) reaches an "unreachable" point, which
// is undefined behaviour, whenever it asks whether one of the characters
// U+00A1..U+0499, U+2C5E..U+3057 (but U+3000) or U+FB26..U+FEFE is
// whitespace, and it asks that in many places: after a value, between tokens,
// inside a bare value, after a backslash in a """ string. So those characters
// are refused wherever they stand raw, comments included; inside a "..." or
// """...""" string the escape \uXXXX writes the same character without the
// parser meeting it.
#pragma once

#include <string_view>

#include "tools/manifest_compiler/diagnostics.h"

// Adds an error (line and column of the character) to `diag` and returns
// false for the first character refused; true when there is none.
bool prescan_manifest_text(std::string_view text, Diagnostics& diag);
