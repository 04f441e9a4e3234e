// How a payload resource ("IKV") holds its file: as the file's bytes, or as
// one zlib stream (deflate with its Adler-32 check) of them. The product's
// manifest chooses one form for every entry, and its generated data names
// the decoder; the inflating one (and zlib with it) is linked only into an
// installer whose manifest asks for it.
//
// No Windows header here: the generated data is compiled by the host tests
// too. Results are Windows error codes.
#pragma once

#include <cstdint>

constexpr uint32_t kPayloadOk = 0;           // ERROR_SUCCESS
constexpr uint32_t kPayloadDamaged = 13;     // ERROR_INVALID_DATA
constexpr uint32_t kPayloadOutOfMemory = 8;  // ERROR_NOT_ENOUGH_MEMORY

// Receives a file's bytes in order, `size` bytes at a time (never 0).
// kPayloadOk to go on; any other code stops the decoder, which answers it.
using ChunkSink = uint32_t (*)(void* context, const uint8_t* bytes, uint32_t size);

// Hands the file held by `stored` (`storedSize` bytes) to `sink`. Answers
// kPayloadOk when every byte was handed over, the sink's error when it
// stopped, kPayloadDamaged when the stored bytes are damaged or cut short
// (the sink may have had part of the file by then), kPayloadOutOfMemory
// when a decoder's buffers cannot be had.
using PayloadDecoder = uint32_t (*)(const uint8_t* stored, uint32_t storedSize, ChunkSink sink, void* context);

// The resource is the file: one chunk of `storedSize` bytes (none when 0).
uint32_t CopyStored(const uint8_t* stored, uint32_t storedSize, ChunkSink sink, void* context);

// The resource is a zlib stream; the file comes out in chunks of at most
// kInflateChunkBytes. Trailing bytes after the stream's end count as damage.
constexpr uint32_t kInflateChunkBytes = 64 * 1024;
uint32_t InflateStored(const uint8_t* stored, uint32_t storedSize, ChunkSink sink, void* context);

// Defined by the product's generated manifest data: CopyStored or
// InflateStored, for every resource of type "IKV" (the reporting tool "EXE"
// is always stored as it is).
extern const PayloadDecoder PayloadStorage;
