// The zlib form of payload resources. Kept in a library of its own so that
// only an installer whose manifest stores its payload deflated links it (and
// zlib with it); the shipped, uncompressed build never references it.
#include "engine/payload_storage.h"

#include <windows.h>
#include <zlib.h>

namespace {

// zlib's allocations come from the process heap rather than the C runtime's
// allocator: the window (32 KiB) and the inflate state (~7 KiB).
voidpf HeapAllocate(voidpf, uInt items, uInt size) {
    if (size != 0 && items > 0xFFFFFFFFu / size) return Z_NULL;
    return HeapAlloc(GetProcessHeap(), 0, static_cast<SIZE_T>(items) * size);
}

void HeapRelease(voidpf, voidpf block) { HeapFree(GetProcessHeap(), 0, block); }

// One inflate stream, ended with its owner.
class Inflater {
public:
    Inflater() {
        stream_.zalloc = HeapAllocate;
        stream_.zfree = HeapRelease;
        stream_.opaque = Z_NULL;
        ready_ = inflateInit(&stream_) == Z_OK;
    }
    ~Inflater() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_ = {};
    bool ready_ = false;
};

// The output buffer, on the process heap: kInflateChunkBytes is too much for
// a worker thread's stack to spare.
class ChunkBuffer {
public:
    ChunkBuffer() : bytes_(static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, kInflateChunkBytes))) {}
    ~ChunkBuffer() {
        if (bytes_ != nullptr) HeapFree(GetProcessHeap(), 0, bytes_);
    }
    ChunkBuffer(const ChunkBuffer&) = delete;
    ChunkBuffer& operator=(const ChunkBuffer&) = delete;

    BYTE* get() const { return bytes_; }

private:
    BYTE* bytes_;
};

}  // namespace

uint32_t InflateStored(const uint8_t* stored, uint32_t storedSize, ChunkSink sink, void* context) {
    if (stored == nullptr || storedSize == 0) return kPayloadDamaged;  // not even a stream header
    ChunkBuffer out;
    Inflater inflater;
    if (out.get() == nullptr || !inflater.ready()) return kPayloadOutOfMemory;
    z_stream& stream = inflater.stream();
    // zlib takes a non-const pointer but never writes through next_in.
    stream.next_in = const_cast<uint8_t*>(stored);
    stream.avail_in = storedSize;
    for (;;) {
        stream.next_out = out.get();
        stream.avail_out = kInflateChunkBytes;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const uint32_t produced = kInflateChunkBytes - stream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            // Z_DATA_ERROR: damaged, or the Adler-32 check failed; Z_BUF_ERROR:
            // the input ended before the stream did (a cut-short resource).
            return status == Z_MEM_ERROR ? kPayloadOutOfMemory : kPayloadDamaged;
        }
        if (produced > 0) {
            const uint32_t error = sink(context, out.get(), produced);
            if (error != kPayloadOk) return error;
        }
        if (status == Z_STREAM_END) return stream.avail_in == 0 ? kPayloadOk : kPayloadDamaged;
    }
}
