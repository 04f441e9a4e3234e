#include "wizard/setup_dialog.h"

#include "skin/dialog_backgrounds.h"
#include "skin/skin_catalog.h"
#include "wizard/page_window.h"

namespace {

constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr int kWidth = 400, kHeight = 300;  // pixels

}  // namespace

void CSetupDlg::Initialise() {
    PlaceCentred(hwnd_, kWidth, kHeight);
    SetPageIcons(hwnd_);
    close_.Create(hwnd_, RECT{370, 1, 399, 30}, L"closeButton", kControlStyle, 0, kCloseId, kPicSetupClose);
    start_.Create(hwnd_, RECT{127, 200, 273, 246}, L"startButton", kControlStyle, 0, kStartId, kPicSetupStart);
    check_.Create(hwnd_, RECT{116, 260, 289, 276}, L"autorun", kControlStyle, 0, kCheckId, L"生成桌面图标和任务栏图标");
    // Not checked: the dialog works without it.
    mutex_ = KernelHandle(CreateMutexW(nullptr, FALSE, kSetupDialogMutex));
}

void CSetupDlg::End() {
    mutex_.reset();
    EndModal(check_.state() == CheckButtonBase::kChecked ? kStartId : kCloseId);
}

bool CSetupDlg::OnClick(LPARAM id) {
    if (id != kStartId && id != kCloseId) return false;
    End();
    return true;
}

bool CSetupDlg::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT&) {
    switch (message) {
        case WM_CLOSE:
            End();
            return true;
        case WM_ERASEBKGND:
            DrawSetupDlgBackground(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_LBUTTONDOWN:
            DragByBackground(hwnd_, lParam);
            return false;
    }
    return false;
}

bool AskPostInstallShortcuts() {
    CSetupDlg dialog;
    return dialog.DoModal(nullptr, CSetupDlg::kTemplateId) == CSetupDlg::kStartId;
}
