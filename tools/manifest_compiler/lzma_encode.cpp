#include "tools/manifest_compiler/lzma_encode.h"

#include <LzmaEnc.h>

#include <cstdint>
#include <cstdlib>

#include "engine/branch_filter_x86.h"
#include "engine/payload_storage.h"

namespace {

void* Allocate(void*, size_t bytes) { return std::malloc(bytes); }
void Release(void*, void* block) { std::free(block); }
ISzAlloc kMalloc = {Allocate, Release};

// The header's size field: 8 bytes little endian after the properties.
void SetSize(std::string& stored, unsigned long long size) {
    for (int i = 0; i < 8; ++i, size >>= 8) stored[LZMA_PROPS_SIZE + i] = static_cast<char>(size & 0xFF);
}

// A Windows program or library (a PE file starts with the DOS header's
// "MZ"): the entries the x86 branch filter is tried on, and kept filtered
// when their stream comes out smaller. Only they: a second level-9 encoding
// of every entry (half again the compiler's time on programs) found nothing
// worth it in text, bitmaps or packed pictures, which hold no code.
bool IsProgram(const std::string& raw) { return raw.size() >= 2 && raw[0] == 'M' && raw[1] == 'Z'; }

// `raw` as one .lzma stream, header included.
bool EncodeStream(const std::string& raw, std::string& stored) {
    // The strongest of the SDK's levels, with its defaults: binary-tree match
    // finder of 4-byte hashes, the optimal parser (algo 1), 64-byte fast
    // bytes, 48 match-finder cycles, lc = 3, lp = 0, pb = 2. Level 9 asks for
    // a 64 MiB dictionary (kLzmaMaxDictionaryBytes, the most the installer
    // accepts), which reduceSize lowers to the entry's size rounded up to
    // 2^n or 3 * 2^n bytes (64 KiB at least): a larger dictionary compresses
    // no better, and the installer's window is the smaller of the two anyway.
    // Each entry is its own stream: one damaged entry fails alone, and the
    // installer needs no more memory than the largest entry's window. With
    // the end marker (6 bytes or so). One thread: the output depends only on
    // the input.
    CLzmaEncProps props;
    LzmaEncProps_Init(&props);
    props.level = 9;
    props.dictSize = kLzmaMaxDictionaryBytes;
    props.reduceSize = raw.size() < 0xFFFFFFFFu ? static_cast<UInt32>(raw.size()) : 0xFFFFFFFFu;
    props.numThreads = 1;
    props.writeEndMark = 1;

    // The room the SDK's own tools give the encoder's output: it grows
    // incompressible data by far less than a third.
    SizeT dataSize = raw.size() + raw.size() / 3 + 128;
    stored.assign(kLzmaHeaderBytes + dataSize, '\0');
    Byte* out = reinterpret_cast<Byte*>(stored.data());
    SizeT propsSize = LZMA_PROPS_SIZE;
    const SRes result = LzmaEncode(out + kLzmaHeaderBytes, &dataSize, reinterpret_cast<const Byte*>(raw.data()),
                                   raw.size(), &props, out, &propsSize, 1, nullptr, &kMalloc, &kMalloc);
    if (result != SZ_OK || propsSize != LZMA_PROPS_SIZE) return false;
    stored.resize(kLzmaHeaderBytes + dataSize);
    SetSize(stored, raw.size());
    return true;
}

}  // namespace

bool lzma_encode_filtered(const std::string& raw, std::string& stored) {
    // The whole file in one call: the last bytes it leaves stay as they are.
    std::string filtered = raw;
    BranchFilterX86 filter;
    BranchFilterX86Encode(filter, reinterpret_cast<uint8_t*>(filtered.data()), filtered.size());
    std::string stream;
    if (!EncodeStream(filtered, stream)) return false;
    stored.assign(1, static_cast<char>(kLzmaFilteredMark));
    stored += stream;
    return true;
}

bool lzma_encode(const std::string& raw, std::string& stored) {
    if (!EncodeStream(raw, stored)) return false;
    if (IsProgram(raw)) {
        std::string filtered;
        if (!lzma_encode_filtered(raw, filtered)) return false;
        if (filtered.size() < stored.size()) stored.swap(filtered);
    }
    if (stored.size() >= kLzmaHeaderBytes + raw.size()) {
        // LZMA made it no smaller (the range coder adds about 1 % to random
        // bytes): the file as it is, marked, behind the same header.
        stored.assign(kLzmaHeaderBytes, '\0');
        stored[0] = static_cast<char>(kLzmaStoredMark);
        SetSize(stored, raw.size());
        stored += raw;
    }
    return true;
}
