// Per-pixel arithmetic of the skin's pictures. Portable.
//
// Pixels are 4 bytes in the order blue, green, red, alpha (Windows' 32-bit
// DIB layout). Decoded pictures carry straight alpha; PremultiplyPixels turns
// them into the premultiplied form that the blend expects.
#pragma once

#include <cstddef>
#include <cstdint>

// Multiplies each colour byte by its alpha (c * a / 255, remainder dropped);
// alpha stays. With guardWhite, a pixel that comes out pure white gets blue
// 254, so the white colour key of the skinned controls does not remove it:
// an opaque white label of a button stays on screen.
void PremultiplyPixels(uint8_t* bgra, size_t pixelCount, bool guardWhite);

// One colour channel of a source-over blend of a premultiplied source pixel
// with alpha `alpha` onto `dst`: src + dst * (255 - alpha) / 255. The result
// cannot exceed 255 for a premultiplied source (src <= alpha).
constexpr uint8_t BlendChannel(uint8_t src, uint8_t dst, uint8_t alpha) {
    const unsigned sum = src + dst * (255u - alpha) / 255u;
    return static_cast<uint8_t>(sum > 255u ? 255u : sum);
}
