// CPngButton: an image button with a normal and a hover look, cut from a
// picture strip (the normal look at the left, the hover look right of it).
#pragma once

#include <windows.h>

#include "platform/static_superclass.h"
#include "skin/skin_surface.h"

class CPngButton : public StaticSuperclass {
public:
    static constexpr wchar_t kClassName[] = L"CPngButton";
    enum State { kNormal = 0, kHover = 1 };

    // Creates the button in `rect` (parent client pixels) and builds both
    // looks from picture `pictureId` before it returns: each is the button's
    // width and height, on key white, the picture premultiplied with the
    // white guard. A missing picture leaves both looks white: the button is
    // invisible but still clickable. `text` is what the picture says (an
    // assistive tool's name of the button; kept, not copied).
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, int notifyId,
                int pictureId, const wchar_t* text = nullptr);

    int state() const { return state_; }
    const SkinSurface& look(int state) const { return state == kHover ? hover_ : normal_; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool Describe(AccessibleFacts& facts) override;

private:
    void Build();
    void Paint(HDC dc) const;
    void Redraw() const;

    SkinSurface normal_, hover_;
    TRACKMOUSEEVENT track_ = {};  // hover after 1 ms, and leave
    const wchar_t* text_ = nullptr;
    int pictureId_ = 0;
    int notifyId_ = 0;
    int state_ = kNormal;
    int width_ = 0, height_ = 0;
};
