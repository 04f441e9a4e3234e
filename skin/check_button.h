// Check boxes: a 13 x 13 glyph from picture 208 and a label, one look per
// state, toggled by every release of the left button over the control.
//
//   CCheckButton   on the light pages: composed on key white, label in black
//                  on a white text cell, painted with the white key (the
//                  page shows around the glyph and the label).
//   CCheckButton2  on the post-install dialog's dark slate: composed on
//                  RGB(17,30,38), label in near white, painted opaque.
#pragma once

#include <windows.h>

#include "platform/static_superclass.h"
#include "skin/skin_surface.h"

class CheckButtonBase : public StaticSuperclass {
public:
    enum State { kUnchecked = 0, kChecked = 1 };

    // Creates the check box in `rect` (parent client pixels) with `label`
    // and builds both looks before it returns. It starts checked. The label
    // is kept (not copied) as the box's name for assistive tools: it must
    // live as long as the control.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, int notifyId,
                const wchar_t* label);

    int state() const { return state_; }
    // A first state other than checked, set before the box is shown: no
    // notification, no repaint.
    void SetState(int state) { state_ = state; }
    const SkinSurface& look(int state) const { return state == kChecked ? checked_ : unchecked_; }

    // What tells the two classes apart.
    struct Look {
        const wchar_t* className;
        COLORREF fill;
        int glyphTop;  // pixels
        COLORREF labelColour;
        int labelBackground;  // TRANSPARENT, or OPAQUE on the context's white
        bool keyed;           // painted with the white key
    };

protected:
    explicit CheckButtonBase(const Look& look) : style_(look) {}

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool Describe(AccessibleFacts& facts) override;

private:
    void Build(const wchar_t* label);
    void Paint(HDC dc) const;
    void Toggle();

    const Look& style_;
    SkinSurface unchecked_, checked_;
    const wchar_t* label_ = nullptr;
    int notifyId_ = 0;
    int state_ = kChecked;
    int width_ = 0, height_ = 0;
};

class CCheckButton : public CheckButtonBase {
public:
    static constexpr wchar_t kClassName[] = L"CCheckButton";
    CCheckButton();
};

class CCheckButton2 : public CheckButtonBase {
public:
    static constexpr wchar_t kClassName[] = L"CCheckButton2";
    CCheckButton2();
};
