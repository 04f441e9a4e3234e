#include "tools/manifest_compiler/lzma_encode.h"

#include <LzmaEnc.h>

#include <cstdlib>

#include "engine/payload_storage.h"

namespace {

void* Allocate(void*, size_t bytes) { return std::malloc(bytes); }
void Release(void*, void* block) { std::free(block); }
ISzAlloc kMalloc = {Allocate, Release};

}  // namespace

bool lzma_encode(const std::string& raw, std::string& stored) {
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
    if (dataSize >= raw.size()) {
        // LZMA made it no smaller (the range coder adds about 1 % to random
        // bytes): the file as it is, marked, behind the same header.
        stored.assign(kLzmaHeaderBytes, '\0');
        stored[0] = static_cast<char>(kLzmaStoredMark);
        stored += raw;
    }
    unsigned long long size = raw.size();
    for (int i = 0; i < 8; ++i, size >>= 8) stored[LZMA_PROPS_SIZE + i] = static_cast<char>(size & 0xFF);
    return true;
}
