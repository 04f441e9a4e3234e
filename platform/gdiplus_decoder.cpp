#include "platform/gdiplus_decoder.h"

// gdiplus.h expects the COM and property types WIN32_LEAN_AND_MEAN leaves out.
#include <objbase.h>
#include <propidl.h>

#include <gdiplus.h>

#include <cstdlib>
#include <cstring>

#include "platform/system_library.h"

namespace gp = Gdiplus::DllExports;

namespace {

// GDI+ is loaded from the system folder when the first picture is decoded,
// never imported: it is no KnownDLL on Windows 7, so an import would take a
// gdiplus.dll planted beside the installer (a downloads folder) into the
// elevated process. The functions used, once each: X(member, namespace,
// export name).
#define KAVRIN_GDIPLUS_FUNCTIONS(X)                           \
    X(Startup, Gdiplus, GdiplusStartup)                       \
    X(CreateBitmapFromStream, gp, GdipCreateBitmapFromStream) \
    X(DisposeImage, gp, GdipDisposeImage)                     \
    X(GetImageWidth, gp, GdipGetImageWidth)                   \
    X(GetImageHeight, gp, GdipGetImageHeight)                 \
    X(GetImageFlags, gp, GdipGetImageFlags)                   \
    X(GetImagePixelFormat, gp, GdipGetImagePixelFormat)       \
    X(GetImagePaletteSize, gp, GdipGetImagePaletteSize)       \
    X(GetImagePalette, gp, GdipGetImagePalette)               \
    X(BitmapLockBits, gp, GdipBitmapLockBits)                 \
    X(BitmapUnlockBits, gp, GdipBitmapUnlockBits)

// Each function as its declared type.
struct GdiplusApi {
#define KAVRIN_GDIPLUS_MEMBER(member, space, name) decltype(&space::name) member;
    KAVRIN_GDIPLUS_FUNCTIONS(KAVRIN_GDIPLUS_MEMBER)
#undef KAVRIN_GDIPLUS_MEMBER
};

// Filled once, with every function or none (the decoder then fails). The
// export names come in the order of GdiplusApi's members, which are all
// function pointers: the structure is filled as an array of them.
GdiplusApi g_api = {};
constexpr const char* kGdiplusNames[] = {
#define KAVRIN_GDIPLUS_NAME(member, space, name) #name,
    KAVRIN_GDIPLUS_FUNCTIONS(KAVRIN_GDIPLUS_NAME)
#undef KAVRIN_GDIPLUS_NAME
};
static_assert(sizeof(GdiplusApi) == sizeof kGdiplusNames / sizeof kGdiplusNames[0] * sizeof(FARPROC));

bool BindGdiplus() {
    // Kept loaded for the life of the process, as an import would be.
    const HMODULE module = LoadSystemLibrary(L"gdiplus.dll");
    if (module == nullptr) return false;
    FARPROC found[sizeof kGdiplusNames / sizeof kGdiplusNames[0]];
    for (size_t i = 0; i < sizeof kGdiplusNames / sizeof kGdiplusNames[0]; ++i) {
        found[i] = GetProcAddress(module, kGdiplusNames[i]);
        if (found[i] == nullptr) return false;
    }
    memcpy(&g_api, found, sizeof g_api);
    return true;
}

INIT_ONCE g_startOnce = INIT_ONCE_STATIC_INIT;
ULONG_PTR g_token = 0;

BOOL CALLBACK StartGdiplus(PINIT_ONCE, PVOID, PVOID*) {
    if (!BindGdiplus()) return FALSE;
    Gdiplus::GdiplusStartupInput input;
    // Started for the life of the process and never shut down: the process's
    // end releases what GDI+ holds, and the installer has no exit handlers
    // to run a shutdown from (it starts without the C runtime's start-up).
    if (g_api.Startup(&g_token, &input, nullptr) != Gdiplus::Ok) return FALSE;
    return TRUE;
}

// An owner for one GDI+ image.
class GpImageOwner {
public:
    ~GpImageOwner() {
        if (bitmap != nullptr) g_api.DisposeImage(bitmap);
    }
    Gdiplus::GpBitmap* bitmap = nullptr;
};

// True when a palette picture has an entry that is not fully opaque.
bool PaletteHasAlpha(Gdiplus::GpImage* image) {
    INT bytes = 0;
    if (g_api.GetImagePaletteSize(image, &bytes) != Gdiplus::Ok || bytes < int(sizeof(Gdiplus::ColorPalette))) {
        return false;
    }
    // At most 256 entries: the header and 256 colours.
    alignas(Gdiplus::ColorPalette) uint8_t buffer[sizeof(Gdiplus::ColorPalette) + 256 * sizeof(Gdiplus::ARGB)];
    if (bytes > int(sizeof buffer)) return false;
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(buffer);
    if (g_api.GetImagePalette(image, palette, bytes) != Gdiplus::Ok) return false;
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
    if (g_api.CreateBitmapFromStream(stream, &image.bitmap) != Gdiplus::Ok) return false;
    UINT width = 0, height = 0, flags = 0;
    Gdiplus::PixelFormat format = 0;
    if (g_api.GetImageWidth(image.bitmap, &width) != Gdiplus::Ok ||
        g_api.GetImageHeight(image.bitmap, &height) != Gdiplus::Ok ||
        g_api.GetImageFlags(image.bitmap, &flags) != Gdiplus::Ok ||
        g_api.GetImagePixelFormat(image.bitmap, &format) != Gdiplus::Ok) {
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
    if (g_api.BitmapLockBits(image.bitmap, &all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf,
                             PixelFormat32bppARGB, &data) != Gdiplus::Ok) {
        return false;
    }
    g_api.BitmapUnlockBits(image.bitmap, &data);
    if (!info.hasAlpha) {
        for (size_t i = 3; i < size_t(width) * height * 4; i += 4) pixels[i] = 255;
    }
    info.width = int(width);
    info.height = int(height);
    return true;
}
