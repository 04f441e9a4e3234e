#include "skin/pixel_blend.h"

// Premultiplies in place, pixel by pixel; for example, red 200 at alpha 128 becomes 200 * 128 /
// 255 = 100.
void PremultiplyPixels(uint8_t* bgra, size_t pixelCount, bool guardWhite) {
    for (size_t i = 0; i < pixelCount; ++i, bgra += 4) {
        const unsigned a = bgra[3];
        for (int c = 0; c < 3; ++c) bgra[c] = static_cast<uint8_t>(bgra[c] * a / 255u);
        if (guardWhite && bgra[0] == 255 && bgra[1] == 255 && bgra[2] == 255) bgra[0] = 254;
    }
}
