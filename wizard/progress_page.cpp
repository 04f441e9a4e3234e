/*
 * Initialise builds the window and its controls, shows 0 %, sends 0 to the progress subscribers
 * and starts the worker. From then on the page runs on timers. WM_SHOWWINDOW starts the fade-in
 * timer, and when MainFadeTick returns true for it, the progress timer starts. Each progress tick
 * moves the bar from InstallDone until Tick reports true, and then the flow is asked for its Done
 * step. The fade-out timer's last tick hands the page to PageFadedOut.
 */
#include "wizard/progress_page.h"

#include "engine/install_manifest.h"
#include "engine/install_worker.h"
#include "engine/run_values.h"
#include "platform/win_handles.h"
#include "skin/fade.h"
#include "skin/skin_catalog.h"
#include "skin/subscribers.h"
#include "wizard/page_window.h"
#include "wizard/wizard_flow.h"
#include "wizard/wizard_run.h"

void ThirdMainDlg::StartWorker() {
    // The worker's only link to the page is InstallDone. The progress page
    // always allows the shortcuts; the user's choice and the build decide.
    SettleShortcuts(run_, 1);
    StartInstallWorker(run_);
}

void ThirdMainDlg::Initialise() {
    EnsureLayered(hwnd_);
    PlaceCentred(hwnd_, ProgressControls::kWidth, ProgressControls::kHeight);
    SetPageIcons(hwnd_);
    bar_.Build(hwnd_);
    CreateFromTable(hwnd_, ProgressControls::kTable, 0, logo_, banner_, endCap_, percent_);
    percent_.SetCaption(Product.TextInstalling);
    percent_.SetPercent(0);
    BroadcastToSubscribers(0);
    StartWorker();
    bar_.SetValue(0.0);
}

void ThirdMainDlg::OnTimer(UINT_PTR id) {
    switch (id) {
        case FADE_IN_TIMER:
            // The progress timer starts only after the fade-in has reported true, so the bar does
            // not move while the page is still fading in.
            if (MainFadeTick(hwnd_, fade_, FADE_IN_TIMER)) SetTimer(hwnd_, PROGRESS_TIMER, kProgressPeriodMs, nullptr);
            break;
        case PROGRESS_TIMER:
            if (bar_.Tick(InstallDone, percent_, endCap_)) AskFlow(WizardPage::Progress, FlowStep::Done, hwnd_, fade_);
            break;
        case FADE_OUT_HIDE_TIMER:
            if (MainFadeTick(hwnd_, fade_, FADE_OUT_HIDE_TIMER)) {
                PageFadedOut(WizardPage::Progress, hwnd_, FADE_OUT_HIDE_TIMER);
            }
            break;
    }
}

bool ThirdMainDlg::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_SHOWWINDOW:
            StartFade(hwnd_, fade_, FADE_IN_TIMER, kMainFadePeriodMs);
            return true;
        case WM_TIMER:
            OnTimer(wParam);
            return true;
        case WM_PAINT: {
            {
                // The paint scope ends in this inner block, before the bar paints outside it.
                PaintScope validate(hwnd_);
            }
            bar_.Paint();
            return true;
        }
        case WM_LBUTTONDOWN:
            DragByBackground(hwnd_, lParam);
            // False, so the press still goes on to the default handling after the drag has been
            // posted.
            return false;
        case WM_ERASEBKGND:
            result = background_.OnEraseBackground(reinterpret_cast<HDC>(wParam), Product.TextInstalling);
            return true;
    }
    return false;
}
