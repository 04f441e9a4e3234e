/*
 * Sets up the finish page's window and drives its two fades. Showing the window starts the fade-in
 * timer; the end of the fade-in asks the flow for its Done step; the end of the fade-out tells the
 * flow the page has faded out. Only the page's background paints it.
 */
#include "wizard/finish_page.h"

#include "skin/fade.h"
#include "skin/window_shape.h"
#include "wizard/page_window.h"
#include "wizard/wizard_flow.h"

void CFinishDlg::Initialise() {
    EnsureLayered(hwnd_);
    PlaceCentred(hwnd_, kFinishShape.width, kFinishShape.height);
    ApplyWindowShape(hwnd_, kFinishShape);
    background_.BuildFinishDlg();
    SetPageIcons(hwnd_);
}

bool CFinishDlg::OnPageMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    switch (message) {
        case WM_SHOWWINDOW:
            StartFade(hwnd_, fade_, FADE_IN_TIMER, kFinishFadeInPeriodMs);
            return true;
        case WM_TIMER:
            // Each timer id is tested on its own. Every WM_TIMER is reported handled, whatever its
            // id.
            if (wParam == FADE_IN_TIMER && FinishFadeInTick(hwnd_, fade_)) {
                AskFlow(WizardPage::Finish, FlowStep::Done, hwnd_, fade_);
            }
            if (wParam == FADE_OUT_HIDE_TIMER && FinishFadeOutTick(hwnd_, fade_)) {
                PageFadedOut(WizardPage::Finish, hwnd_, FADE_OUT_HIDE_TIMER);
            }
            return true;
        case WM_ERASEBKGND:
            result = background_.OnEraseBackground(reinterpret_cast<HDC>(wParam));
            return true;
    }
    return false;
}
