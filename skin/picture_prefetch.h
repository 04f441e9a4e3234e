// Skin pictures decoded ahead of their first use, on a thread of their own:
// the wizard starts it while it waits for its reporting tool, so that the
// welcome page finds its pictures decoded (and GDI+ started) when it is built.
#pragma once

#include <cstddef>

#include "skin/skin_image.h"

// The most pictures one prefetch holds.
constexpr size_t kMaxPrefetchedPictures = 12;

// Starts decoding the skin pictures `ids` (resource type kSkinResourceType)
// on a new thread. Once per process: a second call, or a thread that cannot
// be started, prefetches nothing, and LoadSkinImage decodes as it would
// have. A list longer than kMaxPrefetchedPictures does not compile.
void PrefetchSkinPicturesOf(const int* ids, size_t count);  // count <= kMaxPrefetchedPictures
template <size_t N>
void PrefetchSkinPictures(const int (&ids)[N]) {
    static_assert(N <= kMaxPrefetchedPictures, "more pictures than one prefetch holds");
    PrefetchSkinPicturesOf(ids, N);
}

// When picture `id` was prefetched: waits for the prefetch to end, then
// makes `image` a copy of it (the prefetched picture stays as it was, for the
// next caller) and answers true. False, with `image` untouched, when the
// picture was not prefetched or could not be decoded or copied.
bool CopyPrefetchedPicture(int id, SkinImage& image);
