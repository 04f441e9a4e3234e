#include "platform/gdiplus_decoder.h"

// gdiplus.h expects the COM and property types WIN32_LEAN_AND_MEAN leaves out.
#include <objbase.h>
#include <propidl.h>

#include <gdiplus.h>

#include <cstdlib>

namespace gp = Gdiplus::DllExports;

namespace {

INIT_ONCE g_startOnce = INIT_ONCE_STATIC_INIT;
ULONG_PTR g_token = 0;

void ShutDownGdiplus() { Gdiplus::GdiplusShutdown(g_token); }

BOOL CALLBACK StartGdiplus(PINIT_ONCE, PVOID, PVOID*) {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&g_token, &input, nullptr) != Gdiplus::Ok) return FALSE;
    atexit(ShutDownGdiplus);
    return TRUE;
}

// An owner for one GDI+ image.
class GpImageOwner {
public:
    ~GpImageOwner() {
        if (bitmap != nullptr) gp::GdipDisposeImage(bitmap);
    }
    Gdiplus::GpBitmap* bitmap = nullptr;
};

// True when a palette picture has an entry that is not fully opaque.
bool PaletteHasAlpha(Gdiplus::GpImage* image) {
    INT bytes = 0;
    if (gp::GdipGetImagePaletteSize(image, &bytes) != Gdiplus::Ok || bytes < int(sizeof(Gdiplus::ColorPalette))) {
        return false;
    }
    // At most 256 entries: the header and 256 colours.
    alignas(Gdiplus::ColorPalette) uint8_t buffer[sizeof(Gdiplus::ColorPalette) + 256 * sizeof(Gdiplus::ARGB)];
    if (bytes > int(sizeof buffer)) return false;
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(buffer);
    if (gp::GdipGetImagePalette(image, palette, bytes) != Gdiplus::Ok) return false;
    if ((palette->Flags & Gdiplus::PaletteFlagsHasAlpha) != 0) return true;
    for (UINT i = 0; i < palette->Count; ++i) {
        if ((palette->Entries[i] >> 24) != 0xFF) return true;
    }
    return false;
}

}  // namespace

bool DecodePicture(IStream* stream, PixelAllocator allocate, void* context, DecodedInfo& info) {
    info = DecodedInfo{};
    if (stream == nullptr || !InitOnceExecuteOnce(&g_startOnce, StartGdiplus, nullptr, nullptr)) return false;

    GpImageOwner image;
    if (gp::GdipCreateBitmapFromStream(stream, &image.bitmap) != Gdiplus::Ok) return false;
    UINT width = 0, height = 0, flags = 0;
    Gdiplus::PixelFormat format = 0;
    if (gp::GdipGetImageWidth(image.bitmap, &width) != Gdiplus::Ok ||
        gp::GdipGetImageHeight(image.bitmap, &height) != Gdiplus::Ok ||
        gp::GdipGetImageFlags(image.bitmap, &flags) != Gdiplus::Ok ||
        gp::GdipGetImagePixelFormat(image.bitmap, &format) != Gdiplus::Ok) {
        return false;
    }
    // 16384 pixels a side keeps width * height * 4 far inside 31 bits.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return false;

    info.hasAlpha = (flags & Gdiplus::ImageFlagsHasAlpha) != 0 || Gdiplus::IsAlphaPixelFormat(format) ||
                    (Gdiplus::IsIndexedPixelFormat(format) && PaletteHasAlpha(image.bitmap));
    uint8_t* pixels = allocate(context, int(width), int(height));
    if (pixels == nullptr) return false;

    // GDI+ converts into our buffer directly: 32 bpp ARGB is B, G, R, A in
    // memory, straight alpha.
    Gdiplus::BitmapData data = {};
    data.Width = width;
    data.Height = height;
    data.Stride = INT(width * 4);
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = pixels;
    const Gdiplus::GpRect all(0, 0, INT(width), INT(height));
    if (gp::GdipBitmapLockBits(image.bitmap, &all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                               PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        return false;
    }
    gp::GdipBitmapUnlockBits(image.bitmap, &data);
    if (!info.hasAlpha) {
        for (size_t i = 3; i < size_t(width) * height * 4; i += 4) pixels[i] = 255;
    }
    info.width = int(width);
    info.height = int(height);
    return true;
}
