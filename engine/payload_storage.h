// How a payload resource ("IKV") holds its file: as the file's bytes, as one
// zlib stream (deflate with its Adler-32 check) of them, or as one LZMA
// stream. The product's manifest chooses one form for every entry, and its
// generated data names the decoder; the inflating one (and zlib with it) and
// the LZMA one are linked only into an installer whose manifest asks for it.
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

// The resource is one LZMA stream in the .lzma ("alone") form: 5 bytes of
// properties (lc, lp, pb and the dictionary size in bytes), the file's size
// in bytes as 8 bytes little endian, then the range-coded data and its end
// marker. The file comes out in chunks of at most kLzmaChunkBytes. A
// dictionary above kLzmaMaxDictionaryBytes, the unknown-size mark (all ones),
// a missing end marker, a size other than the bytes before the marker and
// trailing bytes after it count as damage. (The marker is what makes a
// wrong size certain to show: without it, a range coder whose code is 0 at
// the data's end would go on giving a few more bytes for a larger size.)
// A file LZMA cannot shrink (already compressed pictures, archives) is kept
// as it is behind the same 13-byte header: properties byte kLzmaStoredMark
// (no LZMA properties byte is above 224), a dictionary field of 0, its size,
// then exactly that many bytes. The decoder's window is the dictionary size
// or the file's size, whichever is smaller, so a small file never costs a
// large buffer. A program (x86 or x86-64 code) whose stream comes out
// smaller after the x86 branch filter (engine/branch_filter_x86.h) is stored
// as byte kLzmaFilteredMark, then the LZMA stream of the filtered bytes
// with its usual header (the file's size: the filter keeps it), every rule
// above applying to it; the decoder turns the filter back on its output
// with one more buffer of kLzmaChunkBytes. Neither mark can begin a stream
// of the other forms.
constexpr uint32_t kLzmaChunkBytes = 64 * 1024;
constexpr uint32_t kLzmaMaxDictionaryBytes = 64 * 1024 * 1024;
constexpr uint32_t kLzmaHeaderBytes = 5 + 8;
constexpr uint8_t kLzmaStoredMark = 0xFF;
constexpr uint8_t kLzmaFilteredMark = 0xFE;
uint32_t DecodeLzmaStored(const uint8_t* stored, uint32_t storedSize, ChunkSink sink, void* context);

// Defined by the product's generated manifest data: CopyStored,
// InflateStored or DecodeLzmaStored, for every resource of type "IKV" (the
// reporting tool "EXE" is always stored as it is).
extern const PayloadDecoder PayloadStorage;
