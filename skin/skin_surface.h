// Off-screen drawing surfaces and the drawing operations the skin is built
// from. Controls and painters compose their looks on surfaces once and copy
// them to the screen when Windows asks them to paint.
#pragma once

#include <windows.h>

#include "platform/gdi_handles.h"
#include "skin/skin_image.h"

// A memory drawing context with a bitmap compatible with the screen (or with
// a given context) selected into it; no alpha channel. A new surface is
// black. Owned by one control or window, never shared.
class SkinSurface {
public:
    SkinSurface() = default;
    ~SkinSurface() { Free(); }
    SkinSurface(const SkinSurface&) = delete;
    SkinSurface& operator=(const SkinSurface&) = delete;

    // Replaces what the surface held with width x height pixels compatible
    // with `reference` (the screen when null). A zero size gives an empty
    // surface, which every copy from it skips. False when GDI refuses.
    bool Create(HDC reference, int width, int height);
    // The bitmap, then the context.
    void Free();

    HDC dc() const { return dc_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return !bitmap_; }

private:
    MemoryDc dc_;
    BitmapHandle bitmap_;
    HGDIOBJ previous_ = nullptr;  // the context's own bitmap
    int width_ = 0, height_ = 0;
};

// Every pixel of the rectangle becomes `colour`.
void FillSolid(HDC dc, int x, int y, int width, int height, COLORREF colour);

// Source-over blend of the image's rectangle (sx, sy, width, height) at
// (x, y): with per-pixel alpha when the image has it (its colours must then
// be premultiplied to look right), else a plain copy. An empty image draws
// nothing.
void BlendImage(HDC dc, int x, int y, int width, int height, const SkinImage& image, int sx, int sy);

// The whole image stretched into `rect` (at equal sizes a copy).
void DrawOpaqueImage(HDC dc, const RECT& rect, const SkinImage& image);

// Plain pixel copies.
void CopyImage(HDC dc, int x, int y, int width, int height, const SkinImage& image, int sx, int sy);
void CopySurface(HDC dc, int x, int y, const SkinSurface& source);

// Nearest-pixel widening of the source rectangle to the destination one.
void StretchCopy(HDC dc, const RECT& to, HDC source, const RECT& from);

// Copies the whole surface to (x, y) except its pixels of exactly key white,
// RGB(255,255,255), which leave the destination as it was: a control composed
// on a white surface looks drawn straight onto the page.
void KeyedCopy(HDC dc, int x, int y, const SkinSurface& source);

// Text with its top-left corner at (x, y), in `font` and `colour`, with the
// background mode TRANSPARENT or OPAQUE (then in the context's background
// colour). Colour and mode stay set on the context; the font does not.
void DrawTextAt(HDC dc, int x, int y, const wchar_t* text, HFONT font, COLORREF colour, int backgroundMode);

// Text inside `rect` with DrawTextW's format flags.
void DrawTextIn(HDC dc, const RECT& rect, const wchar_t* text, HFONT font, COLORREF colour, int backgroundMode,
                UINT format);
