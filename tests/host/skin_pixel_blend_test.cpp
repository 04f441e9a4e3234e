// Premultiplication and the source-over blend of the skin's pictures.
#include "skin/pixel_blend.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "RGB(" << c.r << "," << c.g << "," << c.b << ")";
}

// A straight-alpha pixel as a button is built from it: premultiplied (with or
// without the white guard), then blended onto a surface pixel.
Rgb BuildOnto(Rgb straight, int alpha, bool guardWhite, Rgb surface) {
    uint8_t pixel[4] = {uint8_t(straight.b), uint8_t(straight.g), uint8_t(straight.r), uint8_t(alpha)};
    PremultiplyPixels(pixel, 1, guardWhite);
    const uint8_t a = pixel[3];
    return Rgb{BlendChannel(pixel[2], uint8_t(surface.r), a), BlendChannel(pixel[1], uint8_t(surface.g), a),
               BlendChannel(pixel[0], uint8_t(surface.b), a)};
}

constexpr Rgb kWhite{255, 255, 255};

TEST(SkinPixels, ButtonPixelsOverTheWhiteKeyFill) {
    struct Case {
        const char* what;
        Rgb straight;
        int alpha;
        bool guardWhite;
        Rgb expected;
    } cases[] = {
        // The page shows through: the pixel stays exactly key white.
        {"transparent pixel", {12, 200, 99}, 0, true, {255, 255, 255}},
        {"transparent white pixel", {255, 255, 255}, 0, true, {255, 255, 255}},
        // An opaque white label survives the key as RGB(255,255,254).
        {"opaque white, guarded", {255, 255, 255}, 255, true, {255, 255, 254}},
        // Without the guard it stays key white (see-through).
        {"opaque white, unguarded", {255, 255, 255}, 255, false, {255, 255, 255}},
        // 0 + 255 * 127 / 255 in each channel, drawn opaque.
        {"half-transparent black", {0, 0, 0}, 128, true, {127, 127, 127}},
        // 200*128/255 = 100 (remainder dropped), + 255*127/255 = 127.
        {"half-transparent colour", {200, 100, 50}, 128, true, {227, 177, 152}},
        {"opaque colour", {17, 30, 38}, 255, true, {17, 30, 38}},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildOnto(c.straight, c.alpha, c.guardWhite, kWhite), c.expected) << c.what;
}

TEST(SkinPixels, PremultiplyingAnOpaquePictureKeepsItsColoursExceptGuardedWhite) {
    for (int v = 0; v < 256; ++v) {
        for (bool guard : {false, true}) {
            uint8_t pixel[4] = {uint8_t(v), uint8_t(255 - v), uint8_t(v / 2), 255};
            PremultiplyPixels(pixel, 1, guard);
            EXPECT_EQ(pixel[0], v);
            EXPECT_EQ(pixel[1], 255 - v);
            EXPECT_EQ(pixel[2], v / 2);
            EXPECT_EQ(pixel[3], 255);
        }
    }
    uint8_t grey[4] = {254, 255, 255, 255};  // not pure white: untouched by the guard
    PremultiplyPixels(grey, 1, true);
    EXPECT_EQ(grey[0], 254);
}

TEST(SkinPixels, PremultipliedColoursNeverExceedAlphaAndBlendsStayInRange) {
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            uint8_t pixel[4] = {uint8_t(c), uint8_t(c), uint8_t(c), uint8_t(a)};
            PremultiplyPixels(pixel, 1, false);
            ASSERT_LE(pixel[0], a);
            ASSERT_EQ(pixel[0], c * a / 255);
            // Over black the premultiplied colour itself; over white never
            // above 255, and exactly white only for a transparent or white pixel.
            ASSERT_EQ(BlendChannel(pixel[0], 0, uint8_t(a)), pixel[0]);
            const int overWhite = BlendChannel(pixel[0], 255, uint8_t(a));
            ASSERT_LE(overWhite, 255);
            if (a == 0) {
                ASSERT_EQ(overWhite, 255);
            }
        }
    }
}

TEST(SkinPixels, OpaqueSourcesReplaceTheSurface) {
    for (int dst : {0, 17, 128, 255}) {
        for (int src : {0, 90, 254, 255}) EXPECT_EQ(BlendChannel(uint8_t(src), uint8_t(dst), 255), src);
    }
}

TEST(SkinPixels, PremultipliesEveryPixelOfABuffer) {
    uint8_t pixels[3 * 4] = {255, 255, 255, 255, /**/ 255, 255, 255, 0, /**/ 100, 50, 200, 51};
    PremultiplyPixels(pixels, 3, true);
    const uint8_t expected[3 * 4] = {254, 255, 255, 255, /**/ 0, 0, 0, 0, /**/ 20, 10, 40, 51};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(pixels[i], expected[i]) << "byte " << i;
}

}  // namespace
