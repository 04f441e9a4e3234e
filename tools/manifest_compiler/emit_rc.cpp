#include "tools/manifest_compiler/emit_rc.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <thread>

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

// Entry `index`'s stored copy: <id>.z (zlib), <id>.lzma, or <id> (its bytes
// as they are, for a source path windres cannot take).
std::filesystem::path compressed_path(const std::filesystem::path& dir, size_t index, PayloadCompression form) {
    return dir /
           (std::to_string(kPayloadFirstId + static_cast<int>(index)) + (form == PayloadCompression::lzma   ? ".lzma"
                                                                         : form == PayloadCompression::zlib ? ".z"
                                                                                                            : ""));
}

bool plain_ascii(const std::filesystem::path& path) {
    for (unsigned char c : path.string()) {
        if (c >= 0x80) return false;
    }
    return true;
}

// True when entry `e` is read from a stored copy rather than its source.
bool stored_as_copy(const PayloadEntry& e, PayloadCompression form) {
    return e.kind != PayloadKind::no_content && (form != PayloadCompression::none || !plain_ascii(e.source));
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
    return rc_dir / (m.payload_compression == PayloadCompression::lzma   ? "payload_lzma"
                     : m.payload_compression == PayloadCompression::zlib ? "payload_zlib"
                                                                         : "payload_copies");
}

std::string emit_rc(const ManifestModel& m, const std::filesystem::path& compressed_dir) {
    std::string out;
    for (size_t i = 0; i < m.payload.size(); ++i) {
        const PayloadEntry& e = m.payload[i];
        if (e.kind == PayloadKind::no_content) {
            continue;
        }
        out += std::to_string(kPayloadFirstId + static_cast<int>(i)) + " IKV " +
               rc_quoted(stored_as_copy(e, m.payload_compression)
                             ? compressed_path(compressed_dir, i, m.payload_compression).generic_string()
                             : e.source.generic_string()) +
               "\n";
    }
    return out;
}

namespace {

// Entry `e`'s stored copy into `stored`; false, with `problem`, when its
// source cannot be read or compressed. Nothing escapes as an exception: this
// runs on the compressing threads, where one would end the process.
bool compress_entry(const PayloadEntry& e, PayloadCompression form, std::string& stored, std::string& problem) {
    std::string raw;
    bool read = false;
    try {
        if (std::ifstream in(e.source, std::ios::binary); in) {
            raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            read = true;
        }
    } catch (const std::exception&) {  // a failed read throws from the stream's buffer
    }
    if (!read) {
        problem = "cannot read " + e.source.string();
        return false;
    }
    if (form == PayloadCompression::none) {
        stored = std::move(raw);
        return true;
    }
    try {
        if (!(form == PayloadCompression::lzma ? lzma_encode(raw, stored) : deflate(raw, stored))) {
            problem = "cannot compress " + e.source.string();
            return false;
        }
    } catch (const std::bad_alloc&) {
        problem = "cannot compress " + e.source.string() + ": out of memory";
        return false;
    }
    return true;
}

// What a stored copy was made from: the source's path, size and modification
// time (nanoseconds) and the form, one a line; empty when the source cannot
// be looked at. Kept beside the copies' folder as
// payload_stamps/<copy's name>.source: a later run whose
// source has the same stamp uses the copy again instead of encoding the
// file anew, so a manifest change re-encodes only the entries that changed
// (an LZMA pass over megabytes takes seconds). Change kEncoderEdition when
// the encoders' output changes, so no copy of the old output is kept.
constexpr const char* kEncoderEdition = "1";

std::string source_stamp(const PayloadEntry& e, PayloadCompression form) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(e.source, ec);
    if (ec) return {};
    const auto time = std::filesystem::last_write_time(e.source, ec);
    if (ec) return {};
    return e.source.string() + "\n" + std::to_string(size) + "\n" +
           std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count()) +
           "\n" + std::to_string(static_cast<int>(form)) + "\n" + kEncoderEdition + "\n";
}

// Where the stamp of the stored copy `copy` is kept.
std::filesystem::path stamp_path(const std::filesystem::path& copy) {
    return copy.parent_path().parent_path() / "payload_stamps" / (copy.filename().string() + ".source");
}

// The bytes of `path` into `bytes`; false when it cannot be read whole.
bool read_whole(const std::filesystem::path& path, std::string& bytes) {
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return !in.bad();
    } catch (const std::exception&) {
        return false;
    }
}

// At most this many entries are compressed at once. An LZMA entry's encoder
// takes about 12 times the entry's size (its match finder over a window as
// large as the entry, 64 MiB at most), so four large entries stay within a
// few GiB.
constexpr unsigned kMaxCompressingThreads = 4;

}  // namespace

// Each entry's copy depends only on its own bytes, so the entries are
// compressed on up to kMaxCompressingThreads threads, each taking the next
// entry not yet taken; the outputs keep the entries' order, and a failure
// names the first entry that failed, as one thread would.
bool compressed_payload(const ManifestModel& m, const std::filesystem::path& compressed_dir,
                        std::vector<OutputFile>& outputs, std::string& problem) {
    struct Copy {
        bool done = false;
        std::string stored;
        std::string problem;
        std::string stamp;
    };
    std::vector<Copy> copies(m.payload.size());
    std::atomic<size_t> next{0};
    const auto compress = [&] {
        for (size_t i; (i = next.fetch_add(1)) < m.payload.size();) {
            if (!stored_as_copy(m.payload[i], m.payload_compression)) continue;
            Copy& copy = copies[i];
            const std::filesystem::path path = compressed_path(compressed_dir, i, m.payload_compression);
            copy.stamp = source_stamp(m.payload[i], m.payload_compression);
            std::string earlier;
            if (!copy.stamp.empty() && read_whole(stamp_path(path), earlier) && earlier == copy.stamp &&
                read_whole(path, copy.stored)) {
                copy.done = true;
                continue;
            }
            copy.done = compress_entry(m.payload[i], m.payload_compression, copy.stored, copy.problem);
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxCompressingThreads);
    std::vector<std::thread> helpers;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(compress);
        } catch (const std::system_error&) {
            break;  // no more threads: the ones running share the rest
        }
    }
    compress();
    for (std::thread& helper : helpers) helper.join();

    for (size_t i = 0; i < m.payload.size(); ++i) {
        if (!stored_as_copy(m.payload[i], m.payload_compression)) continue;
        if (!copies[i].done) {
            problem = copies[i].problem;
            return false;
        }
        const std::filesystem::path path = compressed_path(compressed_dir, i, m.payload_compression);
        outputs.push_back({path, std::move(copies[i].stored)});
        if (!copies[i].stamp.empty()) outputs.push_back({stamp_path(path), std::move(copies[i].stamp)});
    }
    return true;
}
