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
// "MZ"): the entries the x86 branch filter is tried on. Only they: the filter
// turns no text, bitmap or packed picture into anything smaller.
bool IsProgram(const std::string& raw) { return raw.size() >= 2 && raw[0] == 'M' && raw[1] == 'Z'; }

// An entry larger than this is tried on its first kTrialBytes only, then
// encoded whole once with the form that came out smallest; a smaller one is
// encoded whole in every form and the smallest kept. On the benchmark's
// files (xz's encoder, same settings) picking by the first MiB came within
// 0.04 % of picking by whole encodings.
constexpr size_t kTrialBytes = 1 << 20;

// `size` bytes at `data` as one .lzma stream, header included.
bool EncodeStream(const char* data, size_t size, const LzmaLiteralModel& model, std::string& stored) {
    // The strongest of the SDK's levels, with its defaults but the literal
    // model: binary-tree match finder of 4-byte hashes, the optimal parser
    // (algo 1), 64-byte fast bytes, 48 match-finder cycles. Level 9 asks for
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
    props.reduceSize = size < 0xFFFFFFFFu ? static_cast<UInt32>(size) : 0xFFFFFFFFu;
    props.lc = static_cast<int>(model.lc);
    props.lp = static_cast<int>(model.lp);
    props.pb = static_cast<int>(model.pb);
    props.numThreads = 1;
    props.writeEndMark = 1;

    // The room the SDK's own tools give the encoder's output: it grows
    // incompressible data by far less than a third.
    SizeT dataSize = size + size / 3 + 128;
    stored.assign(kLzmaHeaderBytes + dataSize, '\0');
    Byte* out = reinterpret_cast<Byte*>(stored.data());
    SizeT propsSize = LZMA_PROPS_SIZE;
    const SRes result = LzmaEncode(out + kLzmaHeaderBytes, &dataSize, reinterpret_cast<const Byte*>(data), size, &props,
                                   out, &propsSize, 1, nullptr, &kMalloc, &kMalloc);
    if (result != SZ_OK || propsSize != LZMA_PROPS_SIZE) return false;
    stored.resize(kLzmaHeaderBytes + dataSize);
    SetSize(stored, size);
    return true;
}

std::string Filtered(const std::string& raw) {
    // The whole file in one call: the last bytes it leaves stay as they are.
    std::string filtered = raw;
    BranchFilterX86 filter;
    BranchFilterX86Encode(filter, reinterpret_cast<uint8_t*>(filtered.data()), filtered.size());
    return filtered;
}

// The entry as stored: `stream`, behind the mark when it holds the filtered
// bytes.
std::string Stored(const std::string& stream, bool filtered) {
    return filtered ? std::string(1, static_cast<char>(kLzmaFilteredMark)) + stream : stream;
}

}  // namespace

bool lzma_encode_filtered(const std::string& raw, std::string& stored) {
    std::string stream;
    const std::string filtered = Filtered(raw);
    if (!EncodeStream(filtered.data(), filtered.size(), kLzmaLiteralModels[0], stream)) return false;
    stored = Stored(stream, true);
    return true;
}

bool lzma_encode(const std::string& raw, std::string& stored) {
    const bool program = IsProgram(raw);
    const std::string filtered = program ? Filtered(raw) : std::string();
    const size_t trial = raw.size() < kTrialBytes ? raw.size() : kTrialBytes;
    const bool whole = trial == raw.size();

    // Every form (filter or not, model) on the trial bytes; ties keep the
    // earlier form, so the default wins when nothing beats it.
    size_t smallest = SIZE_MAX;
    bool smallestFiltered = false;
    const LzmaLiteralModel* smallestModel = kLzmaLiteralModels;
    std::string stream;
    for (int f = 0; f < (program ? 2 : 1); ++f) {
        const std::string& bytes = f == 1 ? filtered : raw;
        for (const LzmaLiteralModel& model : kLzmaLiteralModels) {
            if (!EncodeStream(bytes.data(), trial, model, stream)) return false;
            const size_t size = stream.size() + (f == 1 ? 1 : 0);
            if (size < smallest) {
                smallest = size;
                smallestFiltered = f == 1;
                smallestModel = &model;
                if (whole) stored = Stored(stream, smallestFiltered);
            }
            // Bytes the default cannot shrink (packed pictures, archives):
            // no other model finds what it did not.
            if (&model == kLzmaLiteralModels && stream.size() >= kLzmaHeaderBytes + trial) break;
        }
    }
    if (!whole) {
        if (!EncodeStream((smallestFiltered ? filtered : raw).data(), raw.size(), *smallestModel, stream)) return false;
        stored = Stored(stream, smallestFiltered);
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
