/*
 * Every way out, both buttons and WM_CLOSE, goes through End. End closes the mutex that Initialise
 * made and answers from the check box alone.
 */
#include "wizard/setup_dialog.h"

#include "skin/dialog_backgrounds.h"
#include "wizard/page_window.h"

void CSetupDlg::Initialise() {
    PlaceCentred(hwnd_, SetupControls::kWidth, SetupControls::kHeight);
    SetPageIcons(hwnd_);
    CreateFromTable(hwnd_, SetupControls::kTable, 0, close_, start_, check_);
    // Not checked: the dialog works without it.
    mutex_ = KernelHandle(CreateMutexW(nullptr, FALSE, kSetupDialogMutex));
}

void CSetupDlg::End() {
    // Closed before EndModal, so the mutex is gone as soon as the answer is given.
    mutex_.reset();
    // Checked gives 6 (kStartId) and unchecked gives 7 (kCloseId), whichever button was used.
    EndModal(check_.state() == CheckButtonBase::kChecked ? kStartId : kCloseId);
}

bool CSetupDlg::OnClick(LPARAM id) {
    // Any other id, the check box's 2009 among them, is left unanswered here.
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
