// CMyStaticCtrl: a fixed text on light grey RGB(237,237,237) (the agreement
// viewer's notices and title), drawn on every paint request. Line breaks in
// the text start new lines; text beyond the right edge is cut.
#pragma once

#include <windows.h>

#include "platform/static_superclass.h"

class CMyStaticCtrl : public StaticSuperclass {
public:
    static constexpr wchar_t kClassName[] = L"CMyStaticCtrl";

    // The text is the window name; `size` is the character height in pixels
    // of its "微软雅黑" font.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* text, DWORD style, DWORD exStyle, int size,
                COLORREF colour);

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // Static text; its name is its text (the window name).
    bool Describe(AccessibleFacts& facts) override {
        facts.role = ROLE_SYSTEM_STATICTEXT;
        facts.state = STATE_SYSTEM_READONLY;
        return true;
    }

private:
    COLORREF colour_ = 0;
    int fontHeight_ = 0;  // negative: CreateFontW's character height
    int width_ = 0, height_ = 0;
};
