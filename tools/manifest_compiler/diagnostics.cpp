/*
 * Collects compiler-style error lines in `messages`. The text overloads put the text, quoted as
 * written, after its entry name and pass it on to the entry overload, which builds the line.
 */
#include "tools/manifest_compiler/diagnostics.h"

#include <cstdio>

namespace {

// The text as written, in double quotes; control characters shown as \xHH so
// a message stays on one line.
std::string quoted_text(std::string_view utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        // Only ASCII control bytes and DEL become \xHH (a tab gives \x09). Bytes of 0x80 and above
        // pass unchanged, so UTF-8 characters stay readable.
        if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace

void Diagnostics::error(SourcePos pos, std::string_view entry, std::string_view reason) {
    std::string line = file;
    // A line of 0 means no position, giving "file: error: entry: reason" with no numbers.
    if (pos.line != 0) {
        line += ':' + std::to_string(pos.line) + ':' + std::to_string(pos.column);
    }
    line += ": error: ";
    line += entry;
    line += ": ";
    line += reason;
    messages.push_back(std::move(line));
}

void Diagnostics::error(const NarrowText& text, std::string_view reason) {
    error(text.pos, text.entry + ' ' + quoted_text(text.utf8), reason);
}

void Diagnostics::error(const WideText& text, std::string_view reason) {
    error(text.pos, text.entry + ' ' + quoted_text(text.utf8), reason);
}
