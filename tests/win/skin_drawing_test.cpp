// Skin pictures, surfaces, page and dialog backgrounds and window shapes,
// against the real GDI, GDI+ and user32 of Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "skin/dialog_backgrounds.h"
#include "skin/page_backgrounds.h"
#include "skin/picture_prefetch.h"
#include "skin/png_button.h"
#include "skin/skin_catalog.h"
#include "skin/skin_font.h"
#include "skin/skin_image.h"
#include "skin/skin_surface.h"
#include "skin/window_shape.h"
#include "tests/win/skin_test_support.h"

namespace {

// The shipped manifest's texts that the painters draw.
const wchar_t kShippedNote[] = L"(股票代码：000000)";
const wchar_t kShippedCaption[] = L"正在为您安装澈禾";
const wchar_t kShippedQuestion[] = L"您确定取消安装澈禾吗？";

// Picture 7101 is a small strip with known pixels. At (5,0) it stores colour 200,100,50 with alpha
// 128, and at (0,0) alpha 0. The button test reads it as two 4 x 2 looks side by side.
constexpr int kRulesPicture = 7101;  // skin_test_resources.rc
// Resource 7102 holds bytes that do not decode as a picture, so loading it must fail and empty the
// target.
constexpr int kNotAPicture = 7102;

// Ignores LoadSkinImage's answer, so a failed load comes back as an empty image; callers check
// empty() themselves.
SkinImage Load(int id) {
    SkinImage image;
    LoadSkinImage(&image, id, kSkinResourceType);
    return image;
}

// What a pixel of `image` becomes when blended, premultiplied (with or
// without the white guard), onto `under`.
Rgb Composed(const SkinImage& image, int x, int y, bool premultiply, bool guardWhite, Rgb under) {
    // Indexes the row-major buffer at 4 bytes per pixel. For example, x=5, y=1 in an 8-wide image
    // starts at byte (1*8+5)*4 = 52. The size_t cast comes before the multiply, so a large image
    // cannot overflow int. The image's own hasAlpha goes to DrawnOver with the two flags.
    return DrawnOver(image.pixels + (size_t(y) * image.width + x) * 4, under, premultiply, guardWhite, image.hasAlpha);
}

// Each stored format must decode to its listed size and transparency flag. Formats without alpha
// must also come out with every pixel at alpha 255.
TEST(LoadSkinImage, DecodesEveryStorageKindWithItsSizeAndTransparency) {
    struct Case {
        int id;
        int width, height;
        bool hasAlpha;
        // kind only labels failure messages.
        const char* kind;
    } cases[] = {
        {201, 550, 400, false, "opaque PNG"},    {202, 220, 35, true, "PNG with alpha"},
        {205, 60, 20, true, "PNG with alpha"},   {206, 408, 66, true, "PNG with alpha"},
        {207, 60, 20, true, "PNG with alpha"},   {208, 26, 13, false, "opaque PNG"},
        {209, 146, 24, true, "PNG with alpha"},  {210, 311, 32, true, "PNG with alpha"},
        {211, 152, 32, true, "PNG with alpha"},  {212, 288, 48, true, "PNG with alpha"},
        {213, 500, 15, true, "PNG with alpha"},  {214, 100, 25, true, "PNG with alpha"},
        {215, 300, 150, true, "PNG with alpha"}, {216, 144, 26, true, "PNG with alpha"},
        {217, 144, 26, true, "PNG with alpha"},  {218, 5, 13, false, "opaque PNG"},
        {219, 1, 13, false, "opaque PNG"},       {220, 5, 13, false, "opaque PNG"},
        {221, 20, 13, false, "opaque PNG"},      {222, 20, 13, false, "opaque PNG"},
        {223, 20, 13, false, "opaque PNG"},      {225, 306, 93, true, "PNG with alpha"},
        {226, 470, 170, true, "PNG with alpha"}, {227, 240, 73, true, "palette PNG with tRNS"},
        {228, 144, 26, true, "PNG with alpha"},  {229, 144, 26, true, "PNG with alpha"},
        {230, 144, 26, true, "PNG with alpha"},  {231, 69, 90, true, "PNG with alpha"},
        {232, 20, 20, true, "PNG with alpha"},   {233, 400, 300, false, "JPEG"},
        {234, 292, 46, false, "24-bit BMP"},     {235, 116, 29, true, "palette PNG with tRNS"},
    };
    for (const Case& c : cases) {
        SkinImage image;
        // ASSERT stops the whole test at the first id that fails to load, so later cases are not
        // reached.
        ASSERT_TRUE(LoadSkinImage(&image, c.id, kSkinResourceType)) << c.id;
        ASSERT_FALSE(image.empty()) << c.id << " " << c.kind;
        EXPECT_EQ(image.width, c.width) << c.id;
        EXPECT_EQ(image.height, c.height) << c.id;
        EXPECT_EQ(image.hasAlpha, c.hasAlpha) << c.id << " " << c.kind;
        // An image reported as having no alpha must not hide partly transparent pixels, so every
        // pixel's alpha is counted against 255.
        if (!c.hasAlpha) {
            int notOpaque = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) notOpaque += ImageAlpha(image, x, y) != 255;
            EXPECT_EQ(notOpaque, 0) << c.id;
        }
    }
}

// Only the JPEG, id 233, gets a tolerance of 3; every PNG and BMP colour must match exactly.
TEST(LoadSkinImage, GivesTheStoredColoursWithStraightAlpha) {
    // Reference colours read from the files with ImageMagick.
    struct Case {
        int id, x, y;
        Rgb colour;
        int tolerance;  // the JPEG's decoders may round differently
    } cases[] = {
        {201, 0, 0, {15, 150, 140}, 0},     {201, 275, 300, {4, 13, 17}, 0},  {201, 549, 399, {211, 222, 225}, 0},
        {201, 100, 50, {247, 250, 250}, 0}, {208, 6, 6, {255, 255, 255}, 0},  {208, 19, 6, {16, 150, 140}, 0},
        {234, 0, 0, {17, 30, 38}, 0},       {234, 73, 23, {14, 120, 112}, 0}, {233, 200, 150, {19, 42, 48}, 3},
        {233, 5, 5, {13, 31, 35}, 3},
    };
    for (const Case& c : cases) {
        const SkinImage image = Load(c.id);
        ASSERT_FALSE(image.empty()) << c.id;
        EXPECT_TRUE(Near(ImageRgb(image, c.x, c.y), c.colour, c.tolerance))
            << c.id << " at " << c.x << "," << c.y << ": " << ImageRgb(image, c.x, c.y) << " vs " << c.colour;
    }
    // A straight-alpha check: the stored colour at (5,0) comes back unchanged beside alpha 128.
    // Premultiplied, it would read about 100,50,25.
    const SkinImage rules = Load(kRulesPicture);
    ASSERT_FALSE(rules.empty());
    ASSERT_TRUE(rules.hasAlpha);
    EXPECT_EQ(ImageRgb(rules, 5, 0), (Rgb{200, 100, 50}));  // not premultiplied
    EXPECT_EQ(ImageAlpha(rules, 5, 0), 128);
    EXPECT_EQ(ImageAlpha(rules, 0, 0), 0);

    // A palette PNG with a binary transparency table: only 0 and 255.
    const SkinImage close = Load(kPicSetupClose);
    // Every pixel falls into exactly one of three counters, so other counts any alpha that is
    // neither 0 nor 255.
    int transparent = 0, opaque = 0, other = 0;
    for (int y = 0; y < close.height; ++y) {
        for (int x = 0; x < close.width; ++x) {
            const int a = ImageAlpha(close, x, y);
            (a == 0 ? transparent : a == 255 ? opaque : other)++;
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(other, 0);
}

// WCAG's contrast of a colour with white.
double ContrastWithWhite(Rgb colour) {
    // Linearises one sRGB channel; the 0.03928 threshold splits the linear segment from the power
    // curve.
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // Relative luminance, weighted toward green.
    const double luminance = 0.2126 * channel(colour.r) + 0.7152 * channel(colour.g) + 0.0722 * channel(colour.b);
    // White's luminance is 1, so (1 + 0.05) / (L + 0.05) reduces to this. Pure black, L = 0, gives
    // 21, the largest possible ratio; white itself gives 1.
    return 1.05 / (luminance + 0.05);
}

// The white labels of the buttons' art stand out 4.5:1 from every opaque
// pixel of their bodies, both looks, read down a column clear of the label
// and of the rounded corners, from the top of the gradient to its bottom.
TEST(LoadSkinImage, EveryButtonBodyLetsItsWhiteLabelStandOut) {
    struct Case {
        int id;
        // lookWidth is the width of one look inside the strip, so the second look starts lookWidth
        // pixels to the right.
        int lookWidth, bodyHeight;  // pixels
        int column;                 // inside the body, left of the label
    } cases[] = {
        {kPicExpressInstall, 204, 60, 10},
        {kPicBrowse, 76, 32, 3},
        {kPicNextStep, 144, 34, 8},
        {216, 72, 26, 6},
        {217, 72, 26, 6},
        {228, 72, 26, 6},
        {229, 72, 26, 6},
        {230, 72, 26, 6},
        {kPicSetupStart, 146, 46, 9},
    };
    for (const Case& c : cases) {
        const SkinImage image = Load(c.id);
        ASSERT_FALSE(image.empty()) << c.id;
        int read = 0;
        // Starts at 21, the ceiling of the ratio, so any real pixel can only lower it.
        double least = 21.0;
        for (int look = 0; look < 2; ++look) {
            for (int y = 0; y < c.bodyHeight; ++y) {
                // The second look reads the same column shifted by one look. For example,
                // kPicBrowse gives x=3, then x=79.
                const int x = c.column + look * c.lookWidth;
                // Skips rounded corners and transparent rows, so only opaque body pixels set the
                // minimum.
                if (ImageAlpha(image, x, y) != 255) continue;
                least = std::min(least, ContrastWithWhite(ImageRgb(image, x, y)));
                ++read;
            }
        }
        // Each look contributes at most bodyHeight readings. Needing more than bodyHeight proves
        // both looks had opaque pixels in the column.
        EXPECT_GT(read, c.bodyHeight) << c.id;
        EXPECT_GE(least, 4.5) << c.id;
    }
}

TEST(LoadSkinImage, AMissingIdLeavesTheImageEmpty) {
    SkinImage image = Load(kPicPageBackground);
    ASSERT_FALSE(image.empty());
    // Id 203 is absent. The failed load must still release the picture already held, so the image
    // ends up empty, not stale.
    EXPECT_FALSE(LoadSkinImage(&image, 203, kSkinResourceType));  // the old picture goes first
    EXPECT_TRUE(image.empty());
    EXPECT_EQ(image.width, 0);
    // A null target answers false instead of writing anywhere.
    EXPECT_FALSE(LoadSkinImage(nullptr, kPicPageBackground, kSkinResourceType));
    // The right id under a different resource type is also not found.
    EXPECT_FALSE(LoadSkinImage(&image, kPicPageBackground, L"JPG"));
    EXPECT_TRUE(image.empty());
}

// A decode failure, not just a missing resource, must also empty the target.
TEST(LoadSkinImage, BytesThatAreNotAPictureLeaveItEmptyAndAnswerFalse) {
    SkinImage image = Load(kPicLogo);
    EXPECT_FALSE(LoadSkinImage(&image, kNotAPicture, kSkinResourceType));
    EXPECT_TRUE(image.empty());
}

// Requires distinct buffers, so two images sharing one pixel block never count as copies. The byte
// comparison then covers width * height * 4 bytes.
bool SamePicture(const SkinImage& a, const SkinImage& b) {
    return a.width == b.width && a.height == b.height && a.hasAlpha == b.hasAlpha && a.pixels != b.pixels &&
           memcmp(a.pixels, b.pixels, size_t(a.width) * size_t(a.height) * 4) == 0;
}

TEST(PrefetchSkinPictures, GivesCopiesOfTheDecodedPictureThatLeaveItAsItWas) {
    // Mixes in a non-picture and a missing id, so prefetching must tolerate both without affecting
    // the two real pictures.
    const int ids[] = {kPicPageBackground, kPicWelcomeNotice, kNotAPicture, 203};
    PrefetchSkinPictures(ids);
    const int later[] = {kPicLogo};
    PrefetchSkinPictures(later);  // once per process: ignored
    for (int id : {kPicPageBackground, kPicWelcomeNotice}) {
        SkinImage decoded;
        // A fresh decode that bypasses the prefetch serves as the reference each copy must equal.
        ASSERT_TRUE(DecodeSkinImage(&decoded, id, kSkinResourceType));
        SkinImage first;
        ASSERT_TRUE(CopyPrefetchedPicture(id, first)) << id;
        EXPECT_TRUE(SamePicture(first, decoded)) << id;
        // Premultiplying the copy in place must not reach the prefetched picture. The load on the
        // next lines must still equal the fresh decode.
        PremultiplyAlpha(first, true);  // the copy's own pixels
        SkinImage second;
        ASSERT_TRUE(LoadSkinImage(&second, id, kSkinResourceType));
        EXPECT_TRUE(SamePicture(second, decoded)) << id;
    }
    // Not prefetched, or prefetched but no picture: the image is untouched,
    // and LoadSkinImage answers as it always did.
    SkinImage image = Load(kPicCloseStrip);
    // The cast gives the braced list one element type for the range-for. kPicLogo must be absent
    // because the second prefetch was ignored.
    for (int id : {int(kPicLogo), kNotAPicture, 203}) {
        EXPECT_FALSE(CopyPrefetchedPicture(id, image)) << id;
        EXPECT_FALSE(image.empty()) << id;
    }
    // Unlike CopyPrefetchedPicture, which leaves the image alone, a failed LoadSkinImage empties
    // it.
    EXPECT_FALSE(LoadSkinImage(&image, kNotAPicture, kSkinResourceType));
    EXPECT_TRUE(image.empty());
}

TEST(SkinSurface, ANewSurfaceIsBlackAndFreesItsObjects) {
    SkinSurface surface;
    ASSERT_TRUE(surface.Create(nullptr, 30, 20));
    EXPECT_EQ(PixelOf(surface, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelOf(surface, 29, 19), (Rgb{0, 0, 0}));
    // The bitmap selected into the surface's DC is taken before Free. Afterwards, GetObjectType
    // returns 0 for it because the handle no longer names an object.
    const HGDIOBJ bitmap = GetCurrentObject(surface.dc(), OBJ_BITMAP);
    surface.Free();
    EXPECT_EQ(GetObjectType(bitmap), 0u);  // deleted
    // A zero-sized surface is accepted (true) but holds nothing.
    EXPECT_TRUE(surface.Create(nullptr, 0, 0));
    EXPECT_TRUE(surface.empty());
}

TEST(SkinSurface, ButtonPixelsFollowTheWhiteKeyRules) {
    // A CPngButton 4 x 2 from the rules strip: normal look = left half.
    TestPage page(40, 40, 200, 100, RGB(10, 20, 30));
    CPngButton button;
    const RECT rect = {10, 10, 14, 12};
    // A 4 x 2 rectangle makes each look 4 x 2, so the 8-wide strip splits into normal (x 0..3) and
    // hover (x 4..7).
    ASSERT_NE(button.Create(page.hwnd(), rect, L"rules", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 77, kRulesPicture),
              nullptr);
    const SkinSurface& normal = button.look(CPngButton::kNormal);
    const SkinSurface& hover = button.look(CPngButton::kHover);
    // Worked case: hover x=1 is strip pixel (5,0), 200,100,50 at alpha 128. Premultiplied over
    // white, red is 200*128/255 + 255*127/255 ≈ 100 + 127 = 227, giving 227,177,152. Opaque white
    // becomes 255,255,254 so it does not vanish as key white.
    struct Case {
        const SkinSurface* look;
        int x;
        Rgb expected;
        const char* what;
    } cases[] = {
        {&normal, 0, {255, 255, 255}, "transparent: stays key white"},
        {&normal, 1, {255, 255, 254}, "opaque white: guarded"},
        {&normal, 2, {127, 127, 127}, "half-transparent black over white"},
        {&normal, 3, {12, 138, 129}, "opaque colour"},
        {&hover, 0, {255, 255, 255}, "transparent"},
        {&hover, 1, {227, 177, 152}, "half-transparent colour over white"},
        {&hover, 2, {255, 255, 254}, "opaque white: guarded"},
        {&hover, 3, {0, 0, 0}, "opaque black"},
    };
    for (const Case& c : cases) {
        // Both rows are checked, since the strip's two rows are expected to match.
        for (int y = 0; y < 2; ++y) EXPECT_EQ(PixelOf(*c.look, c.x, y), c.expected) << c.what << " row " << y;
    }

    // The keyed copy leaves the page's pixels under key white.
    InvalidateRect(page.hwnd(), nullptr, TRUE);
    PumpMessages(100);
    WindowDc dc(page.hwnd());
    // Button pixel (0,0) is key white, so the keyed copy shows the page colour there.
    EXPECT_EQ(PixelOf(dc.get(), 10, 10), (Rgb{10, 20, 30}));
    EXPECT_EQ(PixelOf(dc.get(), 11, 10), (Rgb{255, 255, 254}));
    EXPECT_EQ(PixelOf(dc.get(), 12, 11), (Rgb{127, 127, 127}));
    EXPECT_EQ(PixelOf(dc.get(), 13, 11), (Rgb{12, 138, 129}));
    // x=14 is rect.right, the first column outside the half-open button rectangle.
    EXPECT_EQ(PixelOf(dc.get(), 14, 11), (Rgb{10, 20, 30}));  // beside the button
}

TEST(SkinSurface, ARealButtonIsItsPicturePremultipliedOverWhite) {
    TestPage page(40, 40, 300, 120, RGB(247, 250, 250));
    CPngButton button;
    const RECT rect = {20, 20, 20 + 204, 20 + 66};
    // The picture holds two 204 x 66 looks side by side, so look n is read at x offset 204 * n.
    ASSERT_NE(button.Create(page.hwnd(), rect, L"PngButton", 0, 0, 2000, kPicExpressInstall), nullptr);
    const SkinImage picture = Load(kPicExpressInstall);
    int mismatches = 0, transparentKept = 0, guarded = 0;
    for (int look = 0; look < 2; ++look) {
        for (int y = 0; y < 66; ++y) {
            for (int x = 0; x < 204; ++x) {
                // The expected pixel is the picture premultiplied, with the white guard, over
                // white, the colour each look starts from.
                const Rgb expected = Composed(picture, x + 204 * look, y, true, true, Rgb{255, 255, 255});
                const Rgb actual = PixelOf(button.look(look), x, y);
                // The rounding of AlphaBlend's division is the platform's.
                if (!Near(actual, expected, 1)) ++mismatches;
                const int a = ImageAlpha(picture, x + 204 * look, y);
                // Fully transparent pixels must stay exact white so the keyed copy drops them.
                if (a == 0 && actual == (Rgb{255, 255, 255})) ++transparentKept;
                if (a == 255 && ImageRgb(picture, x + 204 * look, y) == (Rgb{255, 255, 255})) {
                    // Only opaque pure-white picture pixels are checked for the guard colour
                    // 255,255,254.
                    guarded += actual == (Rgb{255, 255, 254});
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(transparentKept, 0);  // the transparent bottom rows
    EXPECT_GT(guarded, 0);          // the white label
}

TEST(SkinSurface, AMissingPictureLeavesBothLooksWhite) {
    TestPage page(40, 40, 100, 60, RGB(10, 20, 30));
    CPngButton button;
    const RECT rect = {5, 5, 35, 25};
    // Id 203 does not exist, so both looks stay filled with key white and the whole button is
    // keyed out.
    ASSERT_NE(button.Create(page.hwnd(), rect, L"missing", 0, 0, 9, 203), nullptr);
    for (int look = 0; look < 2; ++look) {
        // Samples every third pixel of the 30 x 20 looks.
        for (int y = 0; y < 20; y += 3)
            for (int x = 0; x < 30; x += 3) ASSERT_EQ(PixelOf(button.look(look), x, y), (Rgb{255, 255, 255}));
    }
    // Invisible on the page.
    WindowDc dc(page.hwnd());
    PumpMessages(50);
    // (20,15) is the button's centre; the page colour shows through there.
    EXPECT_EQ(PixelOf(dc.get(), 20, 15), (Rgb{10, 20, 30}));
}

TEST(SurfaceOperations, FillCopyStretchAndText) {
    SkinSurface a, b;
    ASSERT_TRUE(a.Create(nullptr, 40, 20));
    ASSERT_TRUE(b.Create(nullptr, 40, 20));
    // FillSolid takes x, y, width, height, so this covers x 5..14 and y 5..9, and (15,9) falls
    // just outside.
    FillSolid(a.dc(), 5, 5, 10, 5, RGB(1, 2, 3));
    EXPECT_EQ(PixelOf(a, 5, 5), (Rgb{1, 2, 3}));
    EXPECT_EQ(PixelOf(a, 14, 9), (Rgb{1, 2, 3}));
    EXPECT_EQ(PixelOf(a, 15, 9), (Rgb{0, 0, 0}));
    // FillSolid must put back the DC's previous background colour; white is GDI's default for a
    // new DC.
    EXPECT_EQ(GetBkColor(a.dc()), RGB(255, 255, 255));  // restored

    // Widening one column: every column of the target is that column.
    FillSolid(b.dc(), 0, 0, 1, 10, RGB(200, 0, 0));
    FillSolid(b.dc(), 0, 10, 1, 10, RGB(0, 200, 0));
    const RECT column = {0, 0, 1, 20}, wide = {10, 0, 40, 20};
    // The height is unchanged at 20, so rows map one to one and only the width grows from 1 to 30.
    StretchCopy(a.dc(), wide, b.dc(), column);
    // Samples x = 10, 17, 24, 31 and 38.
    for (int x = 10; x < 40; x += 7) {
        EXPECT_EQ(PixelOf(a, x, 3), (Rgb{200, 0, 0}));
        EXPECT_EQ(PixelOf(a, x, 15), (Rgb{0, 200, 0}));
    }

    // Text in a colour on a transparent background touches only glyph pixels.
    SkinSurface text;
    ASSERT_TRUE(text.Create(nullptr, 60, 20));
    // Starts from white, so any non-white pixel after drawing is ink.
    FillSolid(text.dc(), 0, 0, 60, 20, RGB(255, 255, 255));
    const FontHandle font = CreateSkinFont(kTextLabel, kFaceYaHei);
    // TRANSPARENT background mode leaves the cells around the glyphs unpainted.
    DrawTextAt(text.dc(), 0, 0, L"许可协议", font.get(), RGB(90, 160, 90), TRANSPARENT);
    int inked = 0, white = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 60; ++x) {
            const Rgb p = PixelOf(text, x, y);
            if (p == (Rgb{255, 255, 255}))
                ++white;
            else
                ++inked;
        }
    }
    // Of the 1200 pixels, more than 20 must be inked and more than 600 left white.
    EXPECT_GT(inked, 20);
    EXPECT_GT(white, 600);
}

// Draws a page painter into `target`, a memory surface of the page's size.
template <typename Paint>
void PaintPage(SkinSurface& target, int width, int height, Paint paint) {
    // Create's answer is not checked here; the callers' pixel checks would fail on an unusable
    // surface.
    target.Create(nullptr, width, height);
    // A near-black fill, so any area the painter leaves alone reads 1,1,1 rather than picture
    // colours.
    FillSolid(target.dc(), 0, 0, width, height, RGB(1, 1, 1));
    paint(target.dc());
}

// Counts pixels in the half-open area where the surface differs from the image at the same
// coordinates; both share one origin.
int DifferentPixels(const SkinSurface& a, const SkinImage& image, const RECT& area) {
    int different = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) different += PixelOf(a, x, y) != ImageRgb(image, x, y);
    return different;
}

TEST(PageBackgrounds, TheWelcomePageDrawsTheFolderCentredAndTheStockCode) {
    const SkinImage page = Load(kPicPageBackground);
    CFirstBkgnd painter;
    const wchar_t* path = L"C:\\Program Files\\kavrin";
    const SIZE size = {120, 16};
    LRESULT answer = 0;
    SkinSurface shown;
    // The folder path is drawn centred in its box, using the text size passed in, here 120 x 16.
    PaintPage(shown, 550, 400, [&](HDC dc) { answer = painter.OnEraseBackground(dc, path, size, kShippedNote); });
    // Answering 1 tells the caller the background was erased.
    EXPECT_EQ(answer, 1);
    // The kept surface is picture 201 itself.
    EXPECT_EQ(painter.surface().width(), 550);
    // The kept surface has no texts, so they are drawn only onto the target DC.
    EXPECT_EQ(DifferentPixels(painter.surface(), page, RECT{0, 0, 550, 400}), 0);
    // Texts only inside their rectangles: the folder 174..295 x 284..300,
    // the stock code 415..530 x 370..385.
    EXPECT_GT(DifferentPixels(shown, page, RECT{174, 284, 295, 300}), 30);
    EXPECT_GT(DifferentPixels(shown, page, RECT{415, 370, 530, 385}), 30);
    EXPECT_EQ(DifferentPixels(shown, page, RECT{0, 0, 550, 280}), 0);
    EXPECT_EQ(DifferentPixels(shown, page, RECT{0, 305, 410, 400}), 0);
    // Built once: the second erase reuses the surface.
    const HDC builtDc = painter.surface().dc();
    PaintPage(shown, 550, 400, [&](HDC dc) { painter.OnEraseBackground(dc, path, size, kShippedNote); });
    EXPECT_EQ(painter.surface().dc(), builtDc);
}

TEST(PageBackgrounds, OptionsAndProgressPagesComposeTheirPictures) {
    const SkinImage page = Load(kPicPageBackground);
    const SkinImage frame = Load(kPicPathFrame);
    const SkinImage track = Load(kPicProgressTrack);
    const SkinImage leftEnd = Load(kPicFillLeftEnd);

    SkinSurface shown;
    CSecondBkgnd second;
    PaintPage(shown, 550, 400, [&](HDC dc) { EXPECT_EQ(second.OnEraseBackground(dc), 1); });
    int frameMismatches = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 311; ++x) {
            // The path frame sits at (110,145), 311 x 32, premultiplied without the white guard
            // over the page picture beneath it.
            const Rgb expected = Composed(frame, x, y, true, false, ImageRgb(page, 110 + x, 145 + y));
            frameMismatches += !Near(PixelOf(second.surface(), 110 + x, 145 + y), expected, 1);
        }
    }
    EXPECT_EQ(frameMismatches, 0);
    EXPECT_GT(DifferentPixels(second.surface(), page, RECT{50, 150, 110, 172}), 30);  // "安装到:"
    // Everything above row 140 must be the page picture untouched.
    EXPECT_EQ(DifferentPixels(second.surface(), page, RECT{0, 0, 550, 140}), 0);

    CThirdBkgnd third;
    PaintPage(shown, 550, 400, [&](HDC dc) { EXPECT_EQ(third.OnEraseBackground(dc, kShippedCaption), 1); });
    int trackMismatches = 0;
    for (int y = 0; y < 15; ++y) {
        for (int x = 0; x < 500; ++x) {
            // The left end's 5 x 13 is drawn over the track at offset (1,1), so those pixels are
            // skipped here and checked exactly below.
            if (x >= 1 && x < 6 && y >= 1 && y < 14) continue;  // under the left end
            // The progress track sits at (25,340) and is 500 x 15.
            const Rgb expected = Composed(track, x, y, true, false, ImageRgb(page, 25 + x, 340 + y));
            trackMismatches += !Near(PixelOf(third.surface(), 25 + x, 340 + y), expected, 1);
        }
    }
    EXPECT_EQ(trackMismatches, 0);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(third.surface(), 26 + x, 341 + y), ImageRgb(leftEnd, x, y));
    EXPECT_GT(DifferentPixels(third.surface(), page, RECT{85, 275, 110, 305}), 20);  // "%"
    EXPECT_GT(DifferentPixels(third.surface(), page, RECT{25, 310, 140, 330}), 50);  // caption
    // Nothing above row 270 may change.
    EXPECT_EQ(DifferentPixels(third.surface(), page, RECT{0, 0, 550, 270}), 0);
}

TEST(DialogBackgrounds, PicturesGoOntoBlackAsTheyAre) {
    const SkinImage card = Load(kPicDialogCard);
    const SkinImage notice = Load(kPicFinishNotice);
    DialogBackground common, quit, finish;
    // The three backgrounds are built independently, each on its own kept surface.
    common.BuildCommonDlg();
    quit.BuildQuitDlg(kShippedQuestion);
    finish.BuildFinishDlg();
    ASSERT_EQ(common.surface().width(), 300);
    ASSERT_EQ(common.surface().height(), 150);
    ASSERT_EQ(finish.surface().width(), 306);
    ASSERT_EQ(finish.surface().height(), 93);
    // Straight colours blended onto black keep their colour: c + 0.
    int commonMismatches = 0, finishMismatches = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            commonMismatches +=
                !Near(PixelOf(common.surface(), x, y), Composed(card, x, y, false, false, {0, 0, 0}), 1);
    for (int y = 0; y < 93; ++y)
        for (int x = 0; x < 306; ++x)
            finishMismatches +=
                !Near(PixelOf(finish.surface(), x, y), Composed(notice, x, y, false, false, {0, 0, 0}), 1);
    EXPECT_EQ(commonMismatches, 0);
    EXPECT_EQ(finishMismatches, 0);
    // The question differs from the plain card only where it is written.
    int inQuestion = 0, elsewhere = 0;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 300; ++x) {
            const bool differs = PixelOf(quit.surface(), x, y) != PixelOf(common.surface(), x, y);
            // The question's box is x 70..229 and y 40..61; every differing pixel outside it
            // counts against the test.
            if (x >= 70 && x < 230 && y >= 40 && y < 62)
                inQuestion += differs;
            else
                elsewhere += differs;
        }
    }
    EXPECT_GT(inQuestion, 100);
    EXPECT_EQ(elsewhere, 0);
    // A copy on every erase.
    SkinSurface shown;
    shown.Create(nullptr, 300, 150);
    // Erase copies the kept surface onto the given DC and answers 1.
    EXPECT_EQ(quit.OnEraseBackground(shown.dc()), 1);
    EXPECT_EQ(PixelOf(shown, 150, 50), PixelOf(quit.surface(), 150, 50));
}

TEST(DialogBackgrounds, SetupDialogAndViewerDrawOnEveryErase) {
    const SkinImage jpeg = Load(kPicSetupBackground);
    SkinSurface shown;
    shown.Create(nullptr, 450, 300);
    // A fill of 1,2,3 shows where the drawing does not reach.
    FillSolid(shown.dc(), 0, 0, 450, 300, RGB(1, 2, 3));
    DrawSetupDlgBackground(shown.dc());
    for (int y = 0; y < 300; y += 13)
        for (int x = 0; x < 400; x += 11) ASSERT_EQ(PixelOf(shown, x, y), ImageRgb(jpeg, x, y)) << x << "," << y;
    EXPECT_EQ(PixelOf(shown, 420, 10), (Rgb{1, 2, 3}));  // outside its 400 x 300

    // Draws a flat 237 grey over the whole sampled 450 x 300 area and answers 1.
    EXPECT_EQ(DrawVertifyDlgBackground(shown.dc()), 1);
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 450; x += 7) ASSERT_EQ(PixelOf(shown, x, y), (Rgb{237, 237, 237}));
}

TEST(WindowShapes, CutTheCornersOfTheSmallDialogs) {
    struct Case {
        const WindowShape* shape;
        // cut is the size of each bottom corner cut.
        int cut;  // bottom corner cut, pixels
    } cases[] = {{&kDialogShape, 3}, {&kFinishShape, 2}};
    for (const Case& c : cases) {
        const int w = c.shape->width, h = c.shape->height;
        TestPage dialog(100, 100, w, h, RGB(0, 0, 255));
        ASSERT_TRUE(ApplyWindowShape(dialog.hwnd(), *c.shape));
        // An empty region is made first because GetWindowRgn copies the window's region into an
        // existing handle.
        RegionHandle region(CreateRectRgn(0, 0, 0, 0));
        // GetWindowRgn answers ERROR when the window has no region, so this also proves the shape
        // was applied.
        ASSERT_NE(GetWindowRgn(dialog.hwnd(), region.get()), ERROR);
        RECT box;
        // The bounding box still covers the full window because only the corners are cut and the
        // edges stay whole.
        GetRgnBox(region.get(), &box);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.right, w);
        EXPECT_EQ(box.bottom, h);
        // With cut 3, the bottom-row probes at x=4 and x=w-5 sit one pixel past each cut, so they
        // must be inside.
        struct Probe {
            int x, y;
            bool inside;
        } probes[] = {
            // The corner pixels are cut; pixel centres on a cut edge are
            // left out of the probes (the fill rule decides those).
            {0, 0, false},    {w - 1, 0, false}, {0, h - 1, false},        {w - 1, h - 1, false},
            {w / 2, 0, true}, {0, h / 2, true},  {w - 1, h / 2, true},     {w / 2, h - 1, true},
            {2, 2, true},     {w - 3, 2, true},  {c.cut + 1, h - 1, true}, {w - c.cut - 2, h - 1, true},
        };
        for (const Probe& p : probes) {
            EXPECT_EQ(PtInRegion(region.get(), p.x, p.y) != 0, p.inside)
                << w << "x" << h << " at " << p.x << "," << p.y;
        }
    }
}

}  // namespace
