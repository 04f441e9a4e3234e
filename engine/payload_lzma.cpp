// The LZMA form of payload resources, decoded by the LZMA SDK's decoder
// (LzmaDec.c, compiled from Debian's lzma-dev). Kept in the payload storage
// library, whose objects the linker takes only when the generated manifest
// data names them: the shipped, uncompressed build never references it.
// Portable: its buffers come through engine/payload_heap.h, so the host tests
// and the fuzzers run this very code.
#include "engine/payload_storage.h"

#include <LzmaDec.h>

#include "engine/payload_heap.h"

namespace {

void* LzmaAlloc(void*, size_t bytes) { return PayloadHeapAlloc(bytes); }
void LzmaRelease(void*, void* block) { PayloadHeapFree(block); }
ISzAlloc kLzmaHeap = {LzmaAlloc, LzmaRelease};

// The decoder's state and its probability tables (about 16 KiB with the
// default lc = 3, lp = 0), freed with their owner. Its window is a Window.
class LzmaDecoder {
public:
    LzmaDecoder() { LzmaDec_Construct(&state_); }
    ~LzmaDecoder() { LzmaDec_FreeProbs(&state_, &kLzmaHeap); }
    LzmaDecoder(const LzmaDecoder&) = delete;
    LzmaDecoder& operator=(const LzmaDecoder&) = delete;

    CLzmaDec& state() { return state_; }

private:
    CLzmaDec state_;
};

// The decoder's window: the last bytes written, which matches copy from, and
// the bytes each chunk hands to the sink.
class Window {
public:
    explicit Window(size_t bytes) : bytes_(static_cast<Byte*>(PayloadHeapAlloc(bytes))) {}
    ~Window() { PayloadHeapFree(bytes_); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    Byte* get() const { return bytes_; }

private:
    Byte* bytes_;
};

uint64_t LittleEndian64(const uint8_t* bytes) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// A file kept as it is behind the header: handed over in the same chunks.
uint32_t CopyBehindHeader(const uint8_t* stored, uint32_t storedSize, uint64_t fileSize, ChunkSink sink,
                          void* context) {
    const bool noDictionary = (stored[1] | stored[2] | stored[3] | stored[4]) == 0;
    if (!noDictionary || fileSize != storedSize - kLzmaHeaderBytes) return kPayloadDamaged;
    for (uint32_t at = kLzmaHeaderBytes; at < storedSize;) {
        const uint32_t chunk = storedSize - at < kLzmaChunkBytes ? storedSize - at : kLzmaChunkBytes;
        const uint32_t error = sink(context, stored + at, chunk);
        if (error != kPayloadOk) return error;
        at += chunk;
    }
    return kPayloadOk;
}

}  // namespace

uint32_t DecodeLzmaStored(const uint8_t* stored, uint32_t storedSize, ChunkSink sink, void* context) {
    if (stored == nullptr || storedSize < kLzmaHeaderBytes) return kPayloadDamaged;  // not even a header
    const uint64_t fileSize = LittleEndian64(stored + LZMA_PROPS_SIZE);
    if (stored[0] == kLzmaStoredMark) return CopyBehindHeader(stored, storedSize, fileSize, sink, context);
    CLzmaProps props;
    if (LzmaProps_Decode(&props, stored, LZMA_PROPS_SIZE) != SZ_OK) return kPayloadDamaged;
    if (props.dicSize > kLzmaMaxDictionaryBytes) return kPayloadDamaged;
    if (fileSize == ~uint64_t{0}) return kPayloadDamaged;  // unknown size: never written by the manifest compiler
    // Matches reach back at most the dictionary size and never before the
    // file's start (the decoder checks both), so the smaller of the two
    // bounds the window. At least one byte: an empty file still reads its
    // stream.
    const size_t windowBytes = fileSize < props.dicSize ? (fileSize > 0 ? static_cast<size_t>(fileSize) : 1)
                                                        : static_cast<size_t>(props.dicSize);

    LzmaDecoder decoder;
    CLzmaDec& state = decoder.state();
    const SRes allocated = LzmaDec_AllocateProbs(&state, stored, LZMA_PROPS_SIZE, &kLzmaHeap);
    if (allocated != SZ_OK) return allocated == SZ_ERROR_MEM ? kPayloadOutOfMemory : kPayloadDamaged;
    Window window(windowBytes);
    if (window.get() == nullptr) return kPayloadOutOfMemory;
    state.dic = window.get();
    state.dicBufSize = windowBytes;
    LzmaDec_Init(&state);

    const Byte* in = stored + kLzmaHeaderBytes;
    SizeT inLeft = storedSize - kLzmaHeaderBytes;
    uint64_t fileLeft = fileSize;
    for (;;) {
        if (state.dicPos == state.dicBufSize) state.dicPos = 0;
        const SizeT start = state.dicPos;
        SizeT room = state.dicBufSize - start;
        if (room > kLzmaChunkBytes) room = kLzmaChunkBytes;
        // The last chunk must end the stream exactly: the end marker right
        // after the file's last byte, and no stored byte left over.
        const bool last = fileLeft <= room;
        const SizeT limit = start + (last ? static_cast<SizeT>(fileLeft) : room);
        SizeT consumed = inLeft;
        ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
        const SRes result =
            LzmaDec_DecodeToDic(&state, limit, in, &consumed, last ? LZMA_FINISH_END : LZMA_FINISH_ANY, &status);
        in += consumed;
        inLeft -= consumed;
        if (result != SZ_OK) return kPayloadDamaged;
        const SizeT produced = state.dicPos - start;
        if (produced > 0) {
            const uint32_t error = sink(context, state.dic + start, static_cast<uint32_t>(produced));
            if (error != kPayloadOk) return error;
            fileLeft -= produced;
        }
        if (fileLeft == 0) {
            return status == LZMA_STATUS_FINISHED_WITH_MARK && inLeft == 0 ? kPayloadOk : kPayloadDamaged;
        }
        // Nothing more came out: the stored bytes ended (cut short), or the
        // end marker came before the file's size was reached.
        if (produced == 0) return kPayloadDamaged;
    }
}
