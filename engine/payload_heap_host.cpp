/*
 * Serves the payload decoders' buffers from the C runtime's malloc and free.
 */
#include "engine/payload_heap.h"

#include <cstdlib>

void* PayloadHeapAlloc(size_t bytes) { return std::malloc(bytes); }

void PayloadHeapFree(void* block) { std::free(block); }
