/*
 * Passes a resource kept as the plain file to the sink as one chunk, with no call when it is
 * empty.
 */
#include "engine/payload_storage.h"

uint32_t CopyStored(const uint8_t* stored, uint32_t storedSize, ChunkSink sink, void* context) {
    if (storedSize == 0) return kPayloadOk;
    if (stored == nullptr) return kPayloadDamaged;
    return sink(context, stored, storedSize);
}
