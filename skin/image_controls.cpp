/*
 * Two static superclasses that compose their picture once into an off-screen surface and then copy
 * that surface on every WM_PAINT. CAlphaImage composes during Create and copies opaque.
 * CNormalImage waits for its Build call and copies with the white key, so key-white pixels let the
 * parent show through. Describe gives each a graphic role, with a name only for a CAlphaImage that
 * was given text.
 */
#include "skin/image_controls.h"

#include "skin/control_paint.h"
#include "skin/skin_catalog.h"

namespace {

bool SameText(const wchar_t* a, const wchar_t* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
}

}  // namespace

HWND CAlphaImage::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, int id,
                         int pictureId, const wchar_t* text) {
    pictureId_ = pictureId;
    text_ = text;
    solidBackdrop_ = name != nullptr && SameText(name, kSolidBackdropName);
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    if (CreateControl(kClassName, parent, rect, name, style, exStyle, id) == nullptr) return nullptr;
    Build();
    return hwnd_;
}

void CAlphaImage::Build() {
    // The control's rectangle in its parent gives the offset into picture 201, so the copied
    // background lines up with what the parent paints beneath the control.
    const RECT place = RectInParent(hwnd_);
    surface_.Create(nullptr, width_, height_);
    if (solidBackdrop_) {
        FillSolid(surface_.dc(), 0, 0, width_, height_, kLightGrey);
    } else {
        LoadSkinImage(&background_, kPicPageBackground, kSkinResourceType);
        CopyImage(surface_.dc(), 0, 0, width_, height_, background_, place.left, place.top);
    }
    LoadSkinImage(&picture_, pictureId_, kSkinResourceType);
    if (!picture_.empty()) {
        PremultiplyAlpha(picture_, false);
        BlendImage(surface_.dc(), 0, 0, width_, height_, picture_, 0, 0);
    }
}

bool CAlphaImage::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_PAINT) return false;
    PaintScope paint(hwnd_);
    CopySurface(paint.dc(), 0, 0, surface_);
    result = 0;
    return true;
}

HWND CNormalImage::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, int id) {
    return CreateControl(kClassName, parent, rect, name, style, exStyle, id);
}

void CNormalImage::Build(int pictureId, int width, int height) {
    pictureId_ = pictureId;
    width_ = width;
    height_ = height;
    surface_.Create(nullptr, width_, height_);
    // Key white goes down first, so wherever the picture blends nothing, the keyed copy at paint
    // time leaves the parent showing.
    FillSolid(surface_.dc(), 0, 0, width_, height_, kKeyWhite);
    SkinImage picture;
    LoadSkinImage(&picture, pictureId_, kSkinResourceType);
    BlendImage(surface_.dc(), 0, 0, width_, height_, picture, 0, 0);
}

bool CNormalImage::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    if (message != WM_PAINT) return false;
    PaintScope paint(hwnd_);
    KeyedCopy(paint.dc(), 0, 0, surface_);
    result = 0;
    return true;
}

// Pictures: a reader says what one says, and passes over one that says
// nothing (an empty name, not the window name).
bool CAlphaImage::Describe(AccessibleFacts& facts) {
    facts.role = ROLE_SYSTEM_GRAPHIC;
    facts.name = text_ != nullptr ? text_ : L"";
    return true;
}

bool CNormalImage::Describe(AccessibleFacts& facts) {
    facts.role = ROLE_SYSTEM_GRAPHIC;
    facts.name = L"";
    return true;
}
