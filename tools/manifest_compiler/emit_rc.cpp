#include "tools/manifest_compiler/emit_rc.h"

#include <zlib.h>

#include <fstream>
#include <iterator>

#include "engine/manifest_limits.h"
#include "tools/manifest_compiler/lzma_encode.h"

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

// Entry `index`'s compressed copy: <id>.z (zlib) or <id>.lzma.
std::filesystem::path compressed_path(const std::filesystem::path& dir, size_t index, PayloadCompression form) {
    return dir / (std::to_string(kPayloadFirstId + static_cast<int>(index)) +
                  (form == PayloadCompression::lzma ? ".lzma" : ".z"));
}

bool deflate(const std::string& raw, std::string& deflated) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    deflated.assign(size, '\0');
    if (raw.size() > 0xFFFFFFFFu ||
        compress2(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return false;
    }
    deflated.resize(size);
    return true;
}

}  // namespace

std::filesystem::path compressed_dir(const ManifestModel& m, const std::filesystem::path& rc_dir) {
    return rc_dir / (m.payload_compression == PayloadCompression::lzma ? "payload_lzma" : "payload_zlib");
}

std::string emit_rc(const ManifestModel& m, const std::filesystem::path& compressed_dir) {
    std::string out;
    for (size_t i = 0; i < m.payload.size(); ++i) {
        const PayloadEntry& e = m.payload[i];
        if (e.kind == PayloadKind::no_content) {
            continue;
        }
        out += std::to_string(kPayloadFirstId + static_cast<int>(i)) + " IKV " +
               rc_quoted(m.payload_compression != PayloadCompression::none
                             ? compressed_path(compressed_dir, i, m.payload_compression).generic_string()
                             : e.source.generic_string()) +
               "\n";
    }
    return out;
}

bool compressed_payload(const ManifestModel& m, const std::filesystem::path& compressed_dir,
                        std::vector<OutputFile>& outputs, std::string& problem) {
    if (m.payload_compression == PayloadCompression::none) {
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
        std::string stored;
        const bool done =
            m.payload_compression == PayloadCompression::lzma ? lzma_encode(raw, stored) : deflate(raw, stored);
        if (!done) {
            problem = "cannot compress " + e.source.string();
            return false;
        }
        outputs.push_back({compressed_path(compressed_dir, i, m.payload_compression), std::move(stored)});
    }
    return true;
}
