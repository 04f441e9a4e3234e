/*
 * A keyed picture button with two prebuilt looks, normal and hover, cut side by side from one skin
 * picture. Mouse messages move state_ between the looks and repaint over the page. A button
 * release, or a key press answered by AnswerControlKeys, posts the click notification with
 * notifyId_. The tracking request is filled once in Build and resent on every mouse move, because
 * hover and leave tracking ends after each report.
 */
#include "skin/png_button.h"

#include "skin/click_notification.h"
#include "skin/control_keys.h"
#include "skin/control_paint.h"
#include "skin/skin_catalog.h"

HWND CPngButton::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, int notifyId,
                        int pictureId, const wchar_t* text) {
    notifyId_ = notifyId;
    pictureId_ = pictureId;
    text_ = text;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    if (CreateControl(kClassName, parent, rect, name, WithKeyboardStops(style), exStyle, notifyId) == nullptr)
        return nullptr;
    Build();
    return hwnd_;
}

void CPngButton::Build() {
    SkinImage picture;
    LoadSkinImage(&picture, pictureId_, kSkinResourceType);
    PremultiplyAlpha(picture, true);
    SkinSurface* looks[2] = {&normal_, &hover_};
    for (int state = kNormal; state <= kHover; ++state) {
        looks[state]->Create(nullptr, width_, height_);
        FillSolid(looks[state]->dc(), 0, 0, width_, height_, kKeyWhite);
        // The hover look is the `width_` pixels right of the normal one. A
        // missing picture blends nothing: both looks stay white.
        BlendImage(looks[state]->dc(), 0, 0, width_, height_, picture, width_ * state, 0);
    }
    track_.cbSize = sizeof track_;
    track_.dwFlags = TME_HOVER | TME_LEAVE;
    // A 1 ms hover time sends WM_MOUSEHOVER almost as soon as the pointer rests, so the hover look
    // appears without a visible delay.
    track_.dwHoverTime = 1;  // milliseconds
    track_.hwndTrack = hwnd_;
    state_ = kNormal;
}

void CPngButton::Paint(HDC dc) const {
    KeyedCopy(dc, 0, 0, look(state_));
    DrawFocusCue(hwnd_, dc);
}

void CPngButton::Redraw() const { RedrawOverPage(hwnd_); }

bool CPngButton::Describe(AccessibleFacts& facts) {
    facts.role = ROLE_SYSTEM_PUSHBUTTON;
    facts.name = text_ != nullptr ? text_ : L"";
    facts.focusable = true;
    facts.action = kActionPress;
    return true;
}

bool CPngButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    bool pressed = false;
    // Checked before the switch so that its result value stands; result is set to 0 only for the
    // messages it did not take.
    if (AnswerControlKeys(hwnd_, message, wParam, lParam, true, result, pressed)) {
        if (pressed) PostClickNotification(hwnd_, notifyId_);
        return true;
    }
    result = 0;
    switch (message) {
        case WM_PAINT: {
            PaintScope paint(hwnd_);
            Paint(paint.dc());
            return true;
        }
        case WM_MOUSEMOVE:
            ShowHandCursor();
            TrackMouseEvent(&track_);
            return true;
        case WM_MOUSEHOVER:
            state_ = kHover;
            Redraw();
            return true;
        case WM_MOUSELEAVE:
        case WM_LBUTTONDOWN:  // the pressed look is the normal one
            state_ = kNormal;
            Redraw();
            return true;
        // Without mouse capture, a release arrives only while the pointer is over the button, so
        // it restores the hover look before posting the click.
        case WM_LBUTTONUP:
            state_ = kHover;
            Redraw();
            PostClickNotification(hwnd_, notifyId_);
            return true;
        default:
            return false;
    }
}
