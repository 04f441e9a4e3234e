#include "tools/manifest_compiler/toml_prescan.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

// The characters toml++ 3.3's is_non_ascii_horizontal_whitespace cannot
// classify: its first-level table (blocks of 0x3FA code points from U+00A0)
// sends blocks 0, 11 and 63 to a switch that has no case for them.
bool parser_cannot_classify(uint32_t c) {
    return (c >= 0xA1 && c <= 0x499) || (c >= 0x2C5E && c <= 0x3057 && c != 0x3000) || (c >= 0xFB26 && c <= 0xFEFE);
}

// Decodes the UTF-8 sequence at text[at], structurally only (overlong forms
// and surrogates decode too, so nothing the parser might accept is skipped);
// the number of bytes it takes, 0 for a byte that starts no sequence.
size_t decode(std::string_view text, size_t at, uint32_t& c) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t count = 0;
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        count = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4;
        c = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() - at < count) return 0;
    for (size_t i = 1; i < count; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    return count;
}

}  // namespace

bool prescan_manifest_text(std::string_view text, Diagnostics& diag) {
    unsigned line = 1, column = 1;  // as the parser counts them: characters
    for (size_t at = 0; at < text.size();) {
        uint32_t c = 0;
        const size_t count = decode(text, at, c);
        if (count == 0) {  // not UTF-8: the parser refuses it; look on
            ++at;
            ++column;
            continue;
        }
        if (parser_cannot_classify(c)) {
            char reason[160];
            std::snprintf(reason, sizeof reason,
                          "the character U+%04X must be written as the escape \\u%04X inside a \"...\" string "
                          "(the TOML parser cannot take it raw)",
                          static_cast<unsigned>(c), static_cast<unsigned>(c));
            diag.error({line, column}, "manifest text", reason);
            return false;
        }
        at += count;
        if (c == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return true;
}
