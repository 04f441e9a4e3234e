/*
 * Implements SkinSurface's lifetime and the skin's drawing helpers. A surface pairs a memory
 * context with a compatible bitmap, which is selected in Create and unselected in Free. The
 * helpers copy, stretch, blend or key pixels from surfaces and SkinImages onto any context. An
 * image's DIB is selected into a temporary memory context for just one call.
 */
#include "skin/skin_surface.h"

#include "platform/bounded_string.h"

namespace {

constexpr COLORREF kKey = RGB(255, 255, 255);

// A memory context with the image's DIB selected for one operation.
class ImageDc {
public:
    // selection_ is declared after dc_, so the DIB is unselected before the context is deleted.
    explicit ImageDc(const SkinImage& image)
        : dc_(CreateCompatibleDC(nullptr)), selection_(dc_.get(), image.dib.get()) {}
    HDC get() const { return dc_.get(); }

private:
    MemoryDc dc_;
    SelectionScope selection_;
};

}  // namespace

bool SkinSurface::Create(HDC reference, int width, int height) {
    Free();
    // A non-positive size leaves the surface empty and still answers true.
    if (width <= 0 || height <= 0) return true;
    WindowDc screen;
    if (reference == nullptr) {
        // `screen` holds the screen's context only until Create returns.
        screen.reset(nullptr);
        reference = screen.get();
    }
    dc_.reset(CreateCompatibleDC(nullptr));
    // The bitmap is made compatible with `reference`, not with the new memory context, whose own
    // bitmap is monochrome.
    bitmap_.reset(CreateCompatibleBitmap(reference, width, height));
    if (!dc_ || !bitmap_) {
        Free();
        return false;
    }
    // The context's own bitmap is kept so that Free can select it back.
    previous_ = SelectObject(dc_.get(), bitmap_.get());
    width_ = width;
    height_ = height;
    return true;
}

void SkinSurface::Free() {
    // A bitmap is deleted only once it is no longer selected.
    if (dc_ && previous_ != nullptr) SelectObject(dc_.get(), previous_);
    previous_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    width_ = height_ = 0;
}

void FillSolid(HDC dc, int x, int y, int width, int height, COLORREF colour) {
    const RECT rect = {x, y, x + width, y + height};
    const COLORREF previous = SetBkColor(dc, colour);
    // An opaque ExtTextOutW with no text paints just the rectangle in the background colour. The
    // previous background colour is restored afterwards.
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, L"", 0, nullptr);
    SetBkColor(dc, previous);
}

void BlendImage(HDC dc, int x, int y, int width, int height, const SkinImage& image, int sx, int sy) {
    if (image.empty()) return;
    // Constant alpha is 255, and AC_SRC_ALPHA is set only for pictures with per-pixel alpha.
    const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, BYTE(image.hasAlpha ? AC_SRC_ALPHA : 0)};
    ImageDc source(image);
    GdiAlphaBlend(dc, x, y, width, height, source.get(), sx, sy, width, height, blend);
}

void DrawOpaqueImage(HDC dc, const RECT& rect, const SkinImage& image) {
    if (image.empty()) return;
    ImageDc source(image);
    // The source is always the whole image, so the size of `rect` alone sets the scale.
    StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source.get(), 0, 0, image.width,
               image.height, SRCCOPY);
}

void CopyImage(HDC dc, int x, int y, int width, int height, const SkinImage& image, int sx, int sy) {
    if (image.empty()) return;
    ImageDc source(image);
    BitBlt(dc, x, y, width, height, source.get(), sx, sy, SRCCOPY);
}

void CopySurface(HDC dc, int x, int y, const SkinSurface& source) {
    if (source.empty()) return;
    BitBlt(dc, x, y, source.width(), source.height(), source.dc(), 0, 0, SRCCOPY);
}

void StretchCopy(HDC dc, const RECT& to, HDC source, const RECT& from) {
    StretchBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, source, from.left, from.top,
               from.right - from.left, from.bottom - from.top, SRCCOPY);
}

void KeyedCopy(HDC dc, int x, int y, const SkinSurface& source) {
    if (source.empty()) return;
    // Source and destination sizes are equal, so the transparent copy never stretches.
    GdiTransparentBlt(dc, x, y, source.width(), source.height(), source.dc(), 0, 0, source.width(), source.height(),
                      kKey);
}

void DrawTextAt(HDC dc, int x, int y, const wchar_t* text, HFONT font, COLORREF colour, int backgroundMode) {
    SelectionScope selection(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, backgroundMode);
    // TextOutW takes an explicit character count rather than a terminator.
    TextOutW(dc, x, y, text, int(TextLength(text)));
}

void DrawTextIn(HDC dc, const RECT& rect, const wchar_t* text, HFONT font, COLORREF colour, int backgroundMode,
                UINT format) {
    SelectionScope selection(dc, font);
    SetTextColor(dc, colour);
    SetBkMode(dc, backgroundMode);
    RECT bounds = rect;
    // DrawTextW may change the rectangle it gets, so it works on a copy and `rect` stays as
    // passed. A count of -1 means the text ends at its terminator.
    DrawTextW(dc, text, -1, &bounds, format);
}
