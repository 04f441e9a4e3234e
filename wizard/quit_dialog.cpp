/*
 * Builds the confirmation and turns the clicks of its two buttons into modal answers, which
 * ConfirmCancelInstall reduces to a bool.
 */
#include "wizard/quit_dialog.h"

#include "engine/install_manifest.h"
#include "engine/usage_report.h"
#include "skin/window_shape.h"
#include "wizard/page_window.h"

void CQuitDlg::Initialise() {
    PlaceCentred(hwnd_, kDialogShape.width, kDialogShape.height);
    ApplyWindowShape(hwnd_, kDialogShape);
    background_.BuildQuitDlg(Product.TextCancelQuestion);
    CreateFromTable(hwnd_, QuitControls::kTable, 0, continue_, quit_);
}

bool CQuitDlg::OnClick(LPARAM id) {
    if (id == kQuitId) {
        // The cancel event is reported before the dialog ends, and only for this button.
        ReportUsageEvent("Ver", Manifest.CancelInstallEvent);
        EndModal(2);
    } else if (id == kContinueId) {
        EndModal(1);
    }
    // True for every id, so a click with any other id also counts as answered, without ending the
    // dialog.
    return true;
}

bool CQuitDlg::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND:
            result = background_.OnEraseBackground(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_LBUTTONDOWN:
            DragByBackground(hwnd_, lParam);
            return false;
    }
    return false;
}

bool ConfirmCancelInstall(HWND owner) {
    CQuitDlg confirmation;
    return confirmation.Run(owner) == CQuitDlg::kQuitId;
}
