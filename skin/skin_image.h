// A decoded skin picture and its loader.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/gdi_handles.h"

// One picture as a 32-bit top-down DIB section: rows of pixels with bytes
// blue, green, red, alpha. Opaque pictures have alpha 255 everywhere. Owned by
// whoever declared it; freed with it.
struct SkinImage {
    int width = 0, height = 0;  // pixels, both positive unless empty
    uint8_t* pixels = nullptr;  // width * height * 4 bytes, inside `dib`
    bool hasAlpha = false;      // per-pixel transparency (PNG alpha, palette PNG transparency)
    BitmapHandle dib;

    bool empty() const { return !dib; }
    void Free();
};

// Loads resource (id, typeName) of the running executable into `image`,
// freeing what it held first. True when it now holds the decoded picture;
// false, with the image empty, when `image` is null, the resource is missing
// or cannot be loaded, or its bytes are not a picture GDI+ can decode. A skin
// picture decoded ahead (skin/picture_prefetch.h) is copied, not decoded again.
bool LoadSkinImage(SkinImage* image, int id, const wchar_t* typeName);

// LoadSkinImage without looking for a prefetched picture: always decodes.
bool DecodeSkinImage(SkinImage* image, int id, const wchar_t* typeName);

// Makes `image` hold a new width x height picture whose pixels are not yet
// set, freeing what it held first; answers its pixels (width * height * 4
// bytes), or null with the image empty when the DIB section cannot be made.
uint8_t* AllocateSkinImage(SkinImage& image, int width, int height);

// The type every skin picture is stored under.
inline constexpr wchar_t kSkinResourceType[] = L"PNG";

// Multiplies every colour byte by its alpha, in place (skin/pixel_blend.h).
// With guardWhite, pixels that come out pure white become RGB(255,255,254) so
// the white key keeps them. Nothing happens to an empty image.
void PremultiplyAlpha(SkinImage& image, bool guardWhite);
