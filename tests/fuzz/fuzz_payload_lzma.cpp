// The installer's LZMA decoder (DecodeLzmaStored) on damaged, cut and
// oversized streams. The first input byte picks the case (its value modulo
// 7) and the form (whether its value divided by 7 is even): as the manifest
// compiler's encoder chooses (an LZMA stream, the file kept as it is behind
// the header, or for a program the filtered form), or always the filtered
// form (the mark, then the LZMA stream of the file after the x86 branch
// filter). The next four bytes are the case's parameter, the rest is a file:
//   0  the rest is the stored resource itself, any bytes at all;
//   1  the file encoded, intact: decoded back to the very file;
//   2  cut short, 3  bytes after the stream's end, 4  the size field changed,
//   5  the dictionary field above the largest accepted (not 0 for a kept
//      file): each refused as damage;
//   6  one byte of the encoded data flipped: whatever comes out, never more
//      than the header's size, and a success only when exactly that size came.
// Every chunk is 1 to kLzmaChunkBytes bytes; the sanitizers watch the window,
// the probability tables and the filter's buffer (on malloc in this tree).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/payload_storage.h"
#include "tests/fuzz/fuzz_check.h"
#include "tools/manifest_compiler/lzma_encode.h"

namespace {

struct Output {
    std::string bytes;
    uint64_t limit = 0;  // the header's size; more is a broken rule
};

uint32_t Collect(void* context, const uint8_t* bytes, uint32_t size) {
    Output& out = *static_cast<Output*>(context);
    FUZZ_CHECK(size > 0 && size <= kLzmaChunkBytes);
    out.bytes.append(reinterpret_cast<const char*>(bytes), size);
    FUZZ_CHECK(out.bytes.size() <= out.limit);
    return kPayloadOk;
}

// Where the .lzma header starts: after the filtered form's mark.
size_t HeaderAt(const std::string& stored) {
    return !stored.empty() && static_cast<uint8_t>(stored[0]) == kLzmaFilteredMark ? 1 : 0;
}

uint64_t SizeField(const std::string& stored) {
    uint64_t size = 0;
    for (size_t i = HeaderAt(stored) + 12; i >= HeaderAt(stored) + 5; --i) {
        size = (size << 8) | static_cast<uint8_t>(stored[i]);
    }
    return size;
}

uint32_t Decode(const std::string& stored, Output& out) {
    out.limit = stored.size() >= HeaderAt(stored) + kLzmaHeaderBytes ? SizeField(stored) : 0;
    const uint32_t result = DecodeLzmaStored(reinterpret_cast<const uint8_t*>(stored.data()),
                                             static_cast<uint32_t>(stored.size()), Collect, &out);
    FUZZ_CHECK(result == kPayloadOk || result == kPayloadDamaged);
    if (result == kPayloadOk) FUZZ_CHECK(out.bytes.size() == out.limit);
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const unsigned kind = data[0] % 7;
    const bool filtered = (data[0] / 7) % 2 == 1;
    const uint32_t parameter = data[1] | data[2] << 8 | data[3] << 16 | static_cast<uint32_t>(data[4]) << 24;
    const std::string file(reinterpret_cast<const char*>(data + 5), size - 5);
    Output out;
    if (kind == 0) {
        Decode(file, out);
        return 0;
    }
    std::string stored;
    FUZZ_CHECK(filtered ? lzma_encode_filtered(file, stored) : lzma_encode(file, stored));
    const size_t header = HeaderAt(stored);
    FUZZ_CHECK(header == (filtered ? 1u : 0u));
    FUZZ_CHECK(stored.size() >= header + kLzmaHeaderBytes);
    if (stored.size() == kLzmaHeaderBytes) return 0;  // an empty file kept: nothing to damage but the header
    switch (kind) {
        case 1:
            FUZZ_CHECK(Decode(stored, out) == kPayloadOk);
            FUZZ_CHECK(out.bytes == file);
            break;
        case 2:
            FUZZ_CHECK(Decode(stored.substr(0, parameter % stored.size()), out) == kPayloadDamaged);
            break;
        case 3:
            FUZZ_CHECK(Decode(stored + std::string(1 + parameter % 16, static_cast<char>(parameter >> 8)), out) ==
                       kPayloadDamaged);
            break;
        case 4: {
            // A size that is not the file's: a few bytes off, or far off.
            const uint64_t changed = SizeField(stored) + 1 + (parameter & 1 ? parameter >> 1 : (parameter >> 1) % 4);
            for (int i = 0; i < 8; ++i) stored[header + 5 + i] = static_cast<char>(changed >> (8 * i));
            FUZZ_CHECK(Decode(stored, out) == kPayloadDamaged);
            break;
        }
        case 5: {
            const uint32_t dictionary =
                kLzmaMaxDictionaryBytes + 1 + parameter % (0xFFFFFFFFu - kLzmaMaxDictionaryBytes);
            for (int i = 0; i < 4; ++i) stored[header + 1 + i] = static_cast<char>(dictionary >> (8 * i));
            FUZZ_CHECK(Decode(stored, out) == kPayloadDamaged);
            FUZZ_CHECK(out.bytes.empty());
            break;
        }
        case 6: {
            const size_t at = header + kLzmaHeaderBytes + parameter % (stored.size() - header - kLzmaHeaderBytes);
            stored[at] = static_cast<char>(stored[at] ^ (1 + (parameter >> 24) % 255));
            Decode(stored, out);
            break;
        }
    }
    return 0;
}
