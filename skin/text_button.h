// Text links with a fixed label, composed once and painted with the white
// key: the white text cell disappears and the page shows between the letters.
//
//   CTextButton          "许可协议" in leaf green RGB(90,160,90) on key white
//                        (the welcome page's agreement link)
//   CMyNormalTextButton  "刷新" in link green RGB(17,156,58), font "宋体",
//                        on light grey (the agreement viewer's refresh link)
#pragma once

#include <windows.h>

#include "platform/static_superclass.h"
#include "skin/skin_surface.h"

class TextButtonBase : public StaticSuperclass {
public:
    // Creates the link in `rect` (parent client pixels) and composes it
    // before it returns.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, int notifyId);

    const SkinSurface& look() const { return surface_; }

    // What tells the two classes apart.
    struct Look {
        const wchar_t* className;
        const wchar_t* text;
        const wchar_t* face;
        COLORREF fill;
        COLORREF textColour;
    };

protected:
    explicit TextButtonBase(const Look& look) : style_(look) {}

    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool Describe(AccessibleFacts& facts) override;

private:
    void Redraw() const;

    const Look& style_;
    SkinSurface surface_;
    int notifyId_ = 0;
};

class CTextButton : public TextButtonBase {
public:
    static constexpr wchar_t kClassName[] = L"CTextButton";
    CTextButton();
};

class CMyNormalTextButton : public TextButtonBase {
public:
    static constexpr wchar_t kClassName[] = L"CMyNormalTextButton";
    CMyNormalTextButton();
};
