// Display-only picture controls. The pages create them without SS_NOTIFY, so
// the mouse passes through them to the page.
//
//   CAlphaImage   a picture with real transparency, composed over a copy of
//                 the page background picture 201 taken at the control's own
//                 place in its parent (so the parent must show 201 unscaled
//                 at its client origin), or over light grey RGB(237,237,237)
//                 when the window name is "237237237"; painted opaque.
//   CNormalImage  an opaque picture on key white, painted with the white key.
#pragma once

#include <windows.h>

#include "platform/static_superclass.h"
#include "skin/skin_surface.h"

class CAlphaImage : public StaticSuperclass {
public:
    static constexpr wchar_t kClassName[] = L"CAlphaImage";
    static constexpr wchar_t kSolidBackdropName[] = L"237237237";

    // Creates the control in `rect` (parent client pixels) and composes it.
    // `text` is what the picture says, its name for assistive tools (kept,
    // not copied); null for a picture that says nothing.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, int id, int pictureId,
                const wchar_t* text = nullptr);

    const SkinSurface& look() const { return surface_; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool Describe(AccessibleFacts& facts) override;

private:
    void Build();

    SkinImage picture_;     // kept with the control
    SkinImage background_;  // page background 201, kept with the control
    SkinSurface surface_;
    const wchar_t* text_ = nullptr;
    int pictureId_ = 0;
    int width_ = 0, height_ = 0;
    bool solidBackdrop_ = false;
};

class CNormalImage : public StaticSuperclass {
public:
    static constexpr wchar_t kClassName[] = L"CNormalImage";

    // Creates the window only (the pages create it hidden); Build composes it.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, int id);
    // width x height on key white with picture `pictureId` blended on top,
    // not premultiplied (the skin uses it for opaque pictures only).
    void Build(int pictureId, int width, int height);

    const SkinSurface& look() const { return surface_; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool Describe(AccessibleFacts& facts) override;

private:
    SkinSurface surface_;
    int pictureId_ = 0;
    int width_ = 0, height_ = 0;
};
