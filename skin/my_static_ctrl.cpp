/*
 * Paints its window text anew on each WM_PAINT: a light grey fill over the stored width and
 * height, then the text in the stored colour and size, with nothing cached between paints.
 */
#include "skin/my_static_ctrl.h"

#include "skin/skin_catalog.h"
#include "skin/skin_font.h"
#include "skin/skin_surface.h"

namespace {

constexpr int kTextUnits = 601;  // the longest text a page gives: 600 UTF-16 units

}  // namespace

HWND CMyStaticCtrl::Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style, DWORD exStyle, int size,
                           COLORREF colour) {
    colour_ = colour;
    // Stored negated and negated back when the font is made at paint time, so CreateSkinFont
    // receives size itself; for example, size 12 stores -12 and paints with 12.
    fontHeight_ = -size;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    return CreateControl(kClassName, parent, rect, text, style, exStyle, 0);
}

bool CMyStaticCtrl::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_PAINT) return false;
    wchar_t text[kTextUnits];
    GetWindowTextW(hwnd_, text, kTextUnits);
    PaintScope paint(hwnd_);
    SetBkMode(paint.dc(), TRANSPARENT);
    FillSolid(paint.dc(), 0, 0, width_, height_, kLightGrey);
    const FontHandle font = CreateSkinFont(-fontHeight_, kFaceYaHei);
    const RECT all = {0, 0, width_, height_};
    DrawTextIn(paint.dc(), all, text, font.get(), colour_, TRANSPARENT, 0);
    result = 0;
    return true;
}
