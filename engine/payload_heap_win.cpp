/*
 * Serves the payload decoders' buffers from the process heap and ignores null frees.
 */
#include "engine/payload_heap.h"

#include <windows.h>

void* PayloadHeapAlloc(size_t bytes) { return HeapAlloc(GetProcessHeap(), 0, bytes); }

void PayloadHeapFree(void* block) {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
}
