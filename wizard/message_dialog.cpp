/*
 * Builds the message dialog and turns its buttons into answers. Initialise centres and shapes the
 * card, creates the text and one or two buttons from the table that kind_ picks, sets the text's
 * font and marks the window. OnClick ends the modal run with 6 or 7, and WM_DESTROY removes the
 * mark. ShowNotice and AskQuestion each wrap one modal run over the active window.
 */
#include "wizard/message_dialog.h"

#include "skin/skin_catalog.h"
#include "skin/skin_font.h"
#include "skin/window_shape.h"
#include "wizard/page_window.h"

void CCommonDlg::Initialise() {
    PlaceCentred(hwnd_, kDialogShape.width, kDialogShape.height);
    ApplyWindowShape(hwnd_, kDialogShape);
    background_.BuildCommonDlg();
    // The tables' text row has no name, so the window gets text_ as its name and its handle lands
    // in textControl_.
    const SystemControl text{textControl_, L"STATIC", text_};
    if (kind_ == kQuestion) {
        // `shown` is 0 because every row's style already holds WS_VISIBLE.
        CreateFromTable(hwnd_, MessageControls::kQuestionTable, 0, text, yes_, no_);
    } else {
        CreateFromTable(hwnd_, MessageControls::kNoticeTable, 0, text, yes_);
    }
    // font_ keeps the font alive while the dialog lives, since WM_SETFONT does not hand the font
    // to the control.
    font_ = CreateSkinFont(kTextQuestion, kFaceYaHei);
    SendMessageW(textControl_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    SetPropW(hwnd_, kMessageDialogMark, hwnd_);
}

bool CCommonDlg::OnClick(LPARAM id) {
    // Any other id leaves the dialog open but is still reported handled.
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
            // Only the message text is coloured green; every static gets the hollow brush.
            if (reinterpret_cast<HWND>(lParam) == textControl_) SetTextColor(dc, kQuestionGreen);
            result = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
            return true;
        }
        case WM_LBUTTONDOWN:
            DragByBackground(hwnd_, lParam);
            // Returning false lets default handling go on, while the posted caption press starts
            // the drag.
            return false;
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
    // A 7, or any other result, counts as false.
    return question.Run(GetActiveWindow()) == 6;
}
