// Where the payload decoders' buffers come from: the process heap in the
// Windows trees (payload_heap_win.cpp), the C runtime's allocator in the host
// tree (payload_heap_host.cpp), so the decoders' portable code also runs in
// the host tests and the fuzzers, where the sanitizers watch every buffer.
#pragma once

#include <cstddef>

// `bytes` bytes, uninitialised; nullptr when they cannot be had.
void* PayloadHeapAlloc(size_t bytes);

// Gives back a block of PayloadHeapAlloc; nullptr is ignored.
void PayloadHeapFree(void* block);
