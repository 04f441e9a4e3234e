#include "wizard/message_dialog.h"

#include "skin/skin_catalog.h"
#include "skin/skin_font.h"
#include "skin/window_shape.h"
#include "wizard/page_window.h"

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr int kYesId = 1;
constexpr int kNoId = 2;

}  // namespace

void CCommonDlg::Initialise() {
    PlaceCentred(hwnd_, kDialogShape.width, kDialogShape.height);
    ApplyWindowShape(hwnd_, kDialogShape);
    background_.BuildCommonDlg();
    // 240 x 65 pixels at (30, 25): the static control centres each line and
    // wraps the long ones.
    textControl_ =
        CreateWindowExW(0, L"STATIC", text_, WS_CHILD | WS_VISIBLE | SS_CENTER, 30, 25, 240, 65, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTextId)), GetModuleHandleW(nullptr), nullptr);
    if (kind_ == kQuestion) {
        yes_.Create(hwnd_, RECT{70, 100, 142, 126}, L"continue", kButtonStyle, 0, kYesId, kPicYesButton);
        no_.Create(hwnd_, RECT{160, 100, 232, 126}, L"quit", kButtonStyle, 0, kNoId, kPicNoButton);
    } else {
        yes_.Create(hwnd_, RECT{114, 100, 186, 126}, L"continue", kButtonStyle, 0, kYesId, kPicOkButton);
    }
    font_ = CreateSkinFont(kTextQuestion, kFaceYaHei);
    SendMessageW(textControl_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    SetPropW(hwnd_, kMessageDialogMark, hwnd_);
}

bool CCommonDlg::OnClick(LPARAM id) {
    if (id == kYesId) EndModal(6);
    if (id == kNoId) EndModal(7);
    return true;
}

bool CCommonDlg::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND:
            result = background_.OnEraseBackground(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_CTLCOLORSTATIC: {
            // The text lies straight on the card: no background of its own.
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkMode(dc, TRANSPARENT);
            if (reinterpret_cast<HWND>(lParam) == textControl_) SetTextColor(dc, kQuestionGreen);
            result = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
            return true;
        }
        case WM_LBUTTONDOWN:
            DragByBackground(hwnd_, lParam);
            return false;
        case WM_CLOSE:    // Alt+F4 and close requests
        case WM_COMMAND:  // Escape and Enter (IDCANCEL, IDOK) from the dialog manager
            result = 0;
            return true;
        case WM_DESTROY:
            RemovePropW(hwnd_, kMessageDialogMark);
            return false;
    }
    return false;
}

void ShowNotice(const wchar_t* text) {
    CCommonDlg notice(text, 0);
    notice.Run(GetActiveWindow());
}

bool AskQuestion(const wchar_t* text) {
    CCommonDlg question(text, CCommonDlg::kQuestion);
    return question.Run(GetActiveWindow()) == 6;
}
