// Error messages of one compiler run, each naming the manifest file, the
// entry and the reason, in the form compilers use so editors can jump there:
//   manifest.toml:12:5: error: product.shortcut_name "..." : reason
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/manifest_compiler/manifest_model.h"

struct Diagnostics {
    std::string file;  // the manifest file as named on the command line
    std::vector<std::string> messages;

    // An error about a whole entry (a key, a table, a table slot).
    void error(SourcePos pos, std::string_view entry, std::string_view reason);
    // An error about a text: the message quotes the text as written.
    void error(const NarrowText& text, std::string_view reason);
    void error(const WideText& text, std::string_view reason);

    bool failed() const { return !messages.empty(); }
};
