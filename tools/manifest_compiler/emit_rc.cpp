#include "tools/manifest_compiler/emit_rc.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "engine/manifest_limits.h"

namespace {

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

std::filesystem::path deflated_path(const std::filesystem::path& dir, size_t index) {
    return dir / (std::to_string(kPayloadFirstId + static_cast<int>(index)) + ".z");
}

}  // namespace

std::string emit_rc(const ManifestModel& m, const std::filesystem::path& deflated_dir) {
    std::string out;
    for (size_t i = 0; i < m.payload.size(); ++i) {
        const PayloadEntry& e = m.payload[i];
        if (e.kind == PayloadKind::no_content) {
            continue;
        }
        out += std::to_string(kPayloadFirstId + static_cast<int>(i)) + " IKV " +
               rc_quoted(m.payload_compression == PayloadCompression::zlib
                             ? deflated_path(deflated_dir, i).generic_string()
                             : e.source.generic_string()) +
               "\n";
    }
    return out;
}

bool deflated_payload(const ManifestModel& m, const std::filesystem::path& deflated_dir,
                      std::vector<OutputFile>& outputs, std::string& problem) {
    if (m.payload_compression != PayloadCompression::zlib) {
        return true;
    }
    for (size_t i = 0; i < m.payload.size(); ++i) {
        const PayloadEntry& e = m.payload[i];
        if (e.kind == PayloadKind::no_content) {
            continue;
        }
        std::ifstream in(e.source, std::ios::binary);
        const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.good() && !in.eof()) {
            problem = "cannot read " + e.source.string();
            return false;
        }
        uLongf size = compressBound(static_cast<uLong>(raw.size()));
        std::string deflated(size, '\0');
        if (raw.size() > 0xFFFFFFFFu ||
            compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                      static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
            problem = "cannot compress " + e.source.string();
            return false;
        }
        deflated.resize(size);
        outputs.push_back({deflated_path(deflated_dir, i), std::move(deflated)});
    }
    return true;
}
