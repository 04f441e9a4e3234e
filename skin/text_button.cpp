/*
 * Builds the two text links on one base. Create makes the static control and composes its fixed
 * label once into an off-screen surface. Painting and mouse presses copy that surface with its key
 * colour. An accepted control key, or a left-button release, posts a click notification that
 * carries the id stored by Create.
 */
#include "skin/text_button.h"

#include "skin/click_notification.h"
#include "skin/control_keys.h"
#include "skin/skin_catalog.h"
#include "skin/skin_font.h"

namespace {

// style_ keeps a reference to one of these Looks, so they are namespace-scope constants that last
// as long as the program.
const TextButtonBase::Look kAgreementLink = {CTextButton::kClassName, L"许可协议", kFaceYaHei, kKeyWhite, kLeafGreen};
const TextButtonBase::Look kRefreshLink = {CMyNormalTextButton::kClassName, L"刷新", kFaceSimSun, kLightGrey,
                                           kLinkGreen};

}  // namespace

CTextButton::CTextButton() : TextButtonBase(kAgreementLink) {}
CMyNormalTextButton::CMyNormalTextButton() : TextButtonBase(kRefreshLink) {}

HWND TextButtonBase::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                            int notifyId) {
    notifyId_ = notifyId;
    if (CreateControl(style_.className, parent, rect, name, WithKeyboardStops(style), exStyle, notifyId) == nullptr)
        return nullptr;
    // The surface matches the control's size: a rect from (10,20) to (70,36) gives a 60 x 16
    // surface.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    surface_.Create(nullptr, width, height);
    FillSolid(surface_.dc(), 0, 0, width, height, style_.fill);
    // The background mode stays opaque, in the context's white.
    const FontHandle font = CreateSkinFont(kTextLabel, style_.face);
    DrawTextAt(surface_.dc(), 0, 0, style_.text, font.get(), style_.textColour, OPAQUE);
    return hwnd_;
}

void TextButtonBase::Redraw() const {
    WindowDc dc(hwnd_);
    // Keyed over what is there: a focus cue drawn by the last paint stays.
    KeyedCopy(dc.get(), 0, 0, surface_);
}

bool TextButtonBase::Describe(AccessibleFacts& facts) {
    facts.role = ROLE_SYSTEM_LINK;
    facts.name = style_.text;
    facts.state = STATE_SYSTEM_LINKED;
    facts.focusable = true;
    facts.action = kActionJump;
    return true;
}

bool TextButtonBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    bool pressed = false;
    // Control keys come first; a click is posted only when AnswerControlKeys reports a press.
    if (AnswerControlKeys(hwnd_, message, wParam, lParam, true, result, pressed)) {
        if (pressed) PostClickNotification(hwnd_, notifyId_);
        return true;
    }
    result = 0;
    switch (message) {
        case WM_PAINT: {
            PaintScope paint(hwnd_);
            KeyedCopy(paint.dc(), 0, 0, surface_);
            // The cue goes on after the label is copied, so the keyed copies in Redraw leave it in
            // place.
            DrawFocusCue(hwnd_, paint.dc());
            return true;
        }
        case WM_MOUSEMOVE:
            ShowHandCursor();
            return true;
        // A press only repaints; the click goes out on release.
        case WM_LBUTTONDOWN:
            Redraw();
            return true;
        case WM_LBUTTONUP:
            Redraw();
            PostClickNotification(hwnd_, notifyId_);
            return true;
        default:
            return false;
    }
}
