#include "skin/text_button.h"

#include "skin/click_notification.h"
#include "skin/skin_catalog.h"
#include "skin/skin_font.h"

namespace {

const TextButtonBase::Look kAgreementLink = {CTextButton::kClassName, L"许可协议", kFaceYaHei, kKeyWhite, kLeafGreen};
const TextButtonBase::Look kRefreshLink = {CMyNormalTextButton::kClassName, L"刷新", kFaceSimSun, kLightGrey,
                                           kLinkGreen};

}  // namespace

CTextButton::CTextButton() : TextButtonBase(kAgreementLink) {}
CMyNormalTextButton::CMyNormalTextButton() : TextButtonBase(kRefreshLink) {}

HWND TextButtonBase::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                            int notifyId) {
    notifyId_ = notifyId;
    if (CreateControl(style_.className, parent, rect, name, style, exStyle, notifyId) == nullptr) return nullptr;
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
    KeyedCopy(dc.get(), 0, 0, surface_);
}

bool TextButtonBase::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_PAINT: {
            PaintScope paint(hwnd_);
            KeyedCopy(paint.dc(), 0, 0, surface_);
            return true;
        }
        case WM_MOUSEMOVE:
            ShowHandCursor();
            return true;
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
