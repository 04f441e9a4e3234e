#include "skin/picture_prefetch.h"

#include <windows.h>

#include <cstring>

namespace {

// A decoded picture, kept for the life of the process: no destructor, so
// that no exit handler is registered for it (the installer has none to run).
struct Prefetched {
    int id = 0;
    HBITMAP dib = nullptr;      // null when the picture could not be decoded
    uint8_t* pixels = nullptr;  // inside `dib`
    int width = 0, height = 0;
    bool hasAlpha = false;
};

// Written by the prefetch thread only, read only after it has ended (the
// wait on its handle orders the two).
Prefetched g_pictures[kMaxPrefetchedPictures];
size_t g_count = 0;
// The prefetch thread; null when none was started. Set once, on the thread
// that starts the prefetch, before any page reads the pictures.
HANDLE g_thread = nullptr;

DWORD WINAPI DecodeAll(void*) {
    for (size_t i = 0; i < g_count; ++i) {
        Prefetched& slot = g_pictures[i];
        SkinImage image;
        if (!DecodeSkinImage(&image, slot.id, kSkinResourceType)) continue;
        slot.pixels = image.pixels;
        slot.width = image.width;
        slot.height = image.height;
        slot.hasAlpha = image.hasAlpha;
        slot.dib = image.dib.release();
    }
    return 0;
}

}  // namespace

void PrefetchSkinPicturesOf(const int* ids, size_t count) {
    if (g_thread != nullptr || ids == nullptr) return;
    // The template caller cannot pass more; a direct one is cut to fit.
    g_count = count < kMaxPrefetchedPictures ? count : kMaxPrefetchedPictures;
    for (size_t i = 0; i < g_count; ++i) g_pictures[i].id = ids[i];
    g_thread = CreateThread(nullptr, 0, DecodeAll, nullptr, 0, nullptr);
    if (g_thread == nullptr) g_count = 0;
}

bool CopyPrefetchedPicture(int id, SkinImage& image) {
    if (g_thread == nullptr) return false;
    const Prefetched* found = nullptr;
    for (size_t i = 0; i < g_count && found == nullptr; ++i) {
        if (g_pictures[i].id == id) found = &g_pictures[i];
    }
    if (found == nullptr || WaitForSingleObject(g_thread, INFINITE) != WAIT_OBJECT_0 || found->dib == nullptr) {
        return false;
    }
    SkinImage copy;
    uint8_t* const pixels = AllocateSkinImage(copy, found->width, found->height);
    if (pixels == nullptr) return false;
    memcpy(pixels, found->pixels, static_cast<size_t>(found->width) * static_cast<size_t>(found->height) * 4);
    copy.hasAlpha = found->hasAlpha;
    image = static_cast<SkinImage&&>(copy);
    return true;
}
