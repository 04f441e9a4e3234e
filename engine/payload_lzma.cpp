// The LZMA form of payload resources, decoded by the LZMA SDK's decoder
// (LzmaDec.c, compiled from Debian's lzma-dev), and for programs after it
// the x86 branch filter (engine/branch_filter_x86.h). Kept in the payload storage
// library, whose objects the linker takes only when the generated manifest
// data names them: the shipped, uncompressed build never references it.
// Portable: its buffers come through engine/payload_heap.h, so the host tests
// and the fuzzers run this very code.
#include "engine/payload_storage.h"

#include <LzmaDec.h>

#include <string.h>

#include "engine/branch_filter_x86.h"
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

// A program's bytes on their way out of the filtered form: each chunk the
// LZMA decoder gives, behind the bytes the filter held back from the chunk
// before (at most 4: an opcode whose displacement has not all come), turned
// back in a buffer of kLzmaChunkBytes of its own, since the window must keep
// the filtered bytes that later matches copy.
class Unfiltering {
public:
    Unfiltering() : bytes_(static_cast<uint8_t*>(PayloadHeapAlloc(kLzmaChunkBytes))) {}
    ~Unfiltering() { PayloadHeapFree(bytes_); }
    Unfiltering(const Unfiltering&) = delete;
    Unfiltering& operator=(const Unfiltering&) = delete;

    bool valid() const { return bytes_ != nullptr; }
    // The most the next chunk may hold, so that what goes to the sink stays
    // within kLzmaChunkBytes.
    uint32_t room() const { return kLzmaChunkBytes - held_; }

    // Hands the bytes of `chunk` (at most room()) that are final to `sink`.
    uint32_t Pass(const uint8_t* chunk, uint32_t size, ChunkSink sink, void* context) {
        memcpy(bytes_ + held_, chunk, size);
        const uint32_t total = held_ + size;
        const uint32_t done = static_cast<uint32_t>(BranchFilterX86Decode(filter_, bytes_, total));
        held_ = total - done;
        if (done == 0) return kPayloadOk;
        const uint32_t error = sink(context, bytes_, done);
        memmove(bytes_, bytes_ + done, held_);
        return error;
    }

    // The file's last bytes, which stay as they are.
    uint32_t Finish(ChunkSink sink, void* context) { return held_ > 0 ? sink(context, bytes_, held_) : kPayloadOk; }

private:
    uint8_t* bytes_;
    uint32_t held_ = 0;
    BranchFilterX86 filter_;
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

// One .lzma stream (header included) to `sink`, through `unfiltering` when
// the form has the branch filter after LZMA.
uint32_t DecodeStream(const uint8_t* stored, uint32_t storedSize, Unfiltering* unfiltering, ChunkSink sink,
                      void* context) {
    if (storedSize < kLzmaHeaderBytes) return kPayloadDamaged;  // not even a header
    const uint64_t fileSize = LittleEndian64(stored + LZMA_PROPS_SIZE);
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
        if (unfiltering != nullptr && room > unfiltering->room()) room = unfiltering->room();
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
            const uint8_t* chunk = state.dic + start;
            const uint32_t error = unfiltering != nullptr
                                       ? unfiltering->Pass(chunk, static_cast<uint32_t>(produced), sink, context)
                                       : sink(context, chunk, static_cast<uint32_t>(produced));
            if (error != kPayloadOk) return error;
            fileLeft -= produced;
        }
        if (fileLeft == 0) {
            if (status != LZMA_STATUS_FINISHED_WITH_MARK || inLeft != 0) return kPayloadDamaged;
            return unfiltering != nullptr ? unfiltering->Finish(sink, context) : kPayloadOk;
        }
        // Nothing more came out: the stored bytes ended (cut short), or the
        // end marker came before the file's size was reached.
        if (produced == 0) return kPayloadDamaged;
    }
}

}  // namespace

uint32_t DecodeLzmaStored(const uint8_t* stored, uint32_t storedSize, ChunkSink sink, void* context) {
    if (stored == nullptr || storedSize < kLzmaHeaderBytes) return kPayloadDamaged;  // not even a header
    if (stored[0] == kLzmaStoredMark) {
        return CopyBehindHeader(stored, storedSize, LittleEndian64(stored + LZMA_PROPS_SIZE), sink, context);
    }
    if (stored[0] != kLzmaFilteredMark) return DecodeStream(stored, storedSize, nullptr, sink, context);
    Unfiltering unfiltering;
    if (!unfiltering.valid()) return kPayloadOutOfMemory;
    return DecodeStream(stored + 1, storedSize - 1, &unfiltering, sink, context);
}
