#include "emit_rc.h"

namespace {

constexpr int kPayloadFirstId = 5000;

// A windres file-name string: "\\" stands for a backslash, "" for a quote.
std::string rc_quoted(const std::string& path) {
    std::string out = "\"";
    for (char c : path) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\"\"";
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string emit_rc(const ManifestModel& m) {
    std::string out;
    for (size_t i = 0; i < m.payload.size(); ++i) {
        const PayloadEntry& e = m.payload[i];
        if (e.kind == PayloadKind::no_content) {
            continue;
        }
        out += std::to_string(kPayloadFirstId + static_cast<int>(i)) + " IKV " +
               rc_quoted(e.source.generic_string()) + "\n";
    }
    return out;
}
