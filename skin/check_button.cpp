/*
 * Skinned check boxes that compose both looks once, at creation, and switch between them on each
 * press. Create records the size and creates the window, then Build draws the unchecked and
 * checked surfaces, each with its glyph half and the label. Paint copies the current surface,
 * keyed over the page or opaque as the Look says. A left-button release, or a press reported by
 * AnswerControlKeys, runs Toggle, which repaints and posts the click to the parent; Describe
 * reports the current state to assistive tools.
 */
#include "skin/check_button.h"

#include "skin/click_notification.h"
#include "skin/control_keys.h"
#include "skin/control_paint.h"
#include "skin/skin_catalog.h"
#include "skin/skin_font.h"

namespace {

constexpr int kGlyph = 13;      // pixels, each half of picture 208
constexpr int kLabelLeft = 17;  // pixels

const CheckButtonBase::Look kLightLook = {CCheckButton::kClassName, kKeyWhite, 1, kBlack, OPAQUE, true};
const CheckButtonBase::Look kSlateLook = {CCheckButton2::kClassName, kDarkSlate, 3, kNearWhite, TRANSPARENT, false};

}  // namespace

CCheckButton::CCheckButton() : CheckButtonBase(kLightLook) {}
CCheckButton2::CCheckButton2() : CheckButtonBase(kSlateLook) {}

HWND CheckButtonBase::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                             int notifyId, const wchar_t* label) {
    notifyId_ = notifyId;
    label_ = label;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    if (CreateControl(style_.className, parent, rect, name, WithKeyboardStops(style), exStyle, notifyId) == nullptr)
        return nullptr;
    Build(label);
    return hwnd_;
}

void CheckButtonBase::Build(const wchar_t* label) {
    SkinImage glyphs;  // opaque: the blend is a copy
    LoadSkinImage(&glyphs, kPicCheckGlyphs, kSkinResourceType);
    const FontHandle font = CreateSkinFont(kTextLabel, kFaceYaHei);
    SkinSurface* looks[2] = {&unchecked_, &checked_};
    for (int state = kUnchecked; state <= kChecked; ++state) {
        SkinSurface& look = *looks[state];
        look.Create(nullptr, width_, height_);
        FillSolid(look.dc(), 0, 0, width_, height_, style_.fill);
        // The source x picks the glyph half: 0 for unchecked and 13 for checked.
        BlendImage(look.dc(), 0, style_.glyphTop, kGlyph, kGlyph, glyphs, kGlyph * state, 0);
        DrawTextAt(look.dc(), kLabelLeft, 0, label, font.get(), style_.labelColour, style_.labelBackground);
    }
    state_ = kChecked;
}

void CheckButtonBase::Paint(HDC dc) const {
    if (style_.keyed)
        KeyedCopy(dc, 0, 0, look(state_));
    else
        CopySurface(dc, 0, 0, look(state_));
    DrawFocusCue(hwnd_, dc);
}

void CheckButtonBase::Toggle() {
    // Gives 1 from 0 and 0 from 1.
    state_ = 1 - state_ % 2;
    // A keyed copy over the old look would leave its pixels wherever the new look is key white, so
    // the page repaints the rectangle first. An opaque look covers every pixel and is painted
    // straight away.
    if (style_.keyed) {
        RedrawOverPage(hwnd_);
    } else {
        WindowDc dc(hwnd_);
        Paint(dc.get());
    }
    PostClickNotification(hwnd_, notifyId_);
}

bool CheckButtonBase::Describe(AccessibleFacts& facts) {
    facts.role = ROLE_SYSTEM_CHECKBUTTON;
    facts.name = label_ != nullptr ? label_ : L"";
    facts.state = state_ == kChecked ? STATE_SYSTEM_CHECKED : 0;
    facts.focusable = true;
    facts.action = state_ == kChecked ? kActionUncheck : kActionCheck;
    return true;
}

bool CheckButtonBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    bool pressed = false;
    if (AnswerControlKeys(hwnd_, message, wParam, lParam, false, result, pressed)) {
        // Space and BM_CLICK toggle just as a left-button release does; Enter is not taken (false
        // is passed), so it stays with the page.
        if (pressed) Toggle();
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
            return true;
        case WM_LBUTTONUP:
            Toggle();
            return true;
        default:
            return false;
    }
}
