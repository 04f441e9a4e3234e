/*
 * Implements the welcome page's agreement viewer as one global VertifyDlg, made through
 * CreateAgreementViewer. On start it centres itself over the page and registers with the thread's
 * message loop. It then builds its controls, navigates to ProtocolPageUrl and starts a one-second
 * timer. Navigation events pass through the viewer_rules functions, which decide what may load and
 * which look follows a loaded document. Each timer tick looks for the approval element; once
 * found, the page is shown, MSG_VERIFIED goes to the parent and the timer stops. WM_DESTROY undoes
 * the loop registration and closes the browser.
 */
#include "wizard/agreement_viewer.h"

#include "engine/install_manifest.h"
#include "platform/codepage.h"
#include "skin/dialog_backgrounds.h"
#include "wizard/page_window.h"
#include "wizard/quit_dialog.h"
#include "wizard/viewer_rules.h"

namespace {

constexpr int kWidth = ViewerControls::kWidth, kHeight = ViewerControls::kHeight;
constexpr int kWindowTitleUnits = 600;
constexpr wchar_t kApprovalMark[] = L"verifysuccess";

// The welcome page's viewer: one per process, living as long as it.
VertifyDlg g_agreementViewer;

}  // namespace

HWND CreateAgreementViewer(HWND page) { return g_agreementViewer.Create(page); }

// Runs for each message of the thread's loop before dispatch; returning true swallows the message.
// Before the window exists, nothing is taken.
bool VertifyDlg::PreTranslateMessage(MSG& message) {
    if (hwnd_ == nullptr) return false;
    // Taken before the browser's windows see it: no context menu.
    const HWND view = view_->window();
    // IsChild also covers the browser's inner windows, which receive the input rather than the
    // view window itself.
    if (view != nullptr && (message.hwnd == view || IsChild(view, message.hwnd)) &&
        IsContextMenuInput(message.message, message.wParam)) {
        return true;
    }
    // IsDialogMessageW gives the dialog its keyboard navigation, such as Tab between controls.
    return IsDialogMessageW(hwnd_, &message) != FALSE;
}

// Returning false tells the loop that this handler has no more idle work.
bool VertifyDlg::OnIdle(int) { return false; }

void VertifyDlg::CreateControls(const wchar_t* title) {
    CreateFromTable(hwnd_, ViewerControls::kTable, 0, errorPicture_, titleIcon_, close_, errorText1_, errorText2_,
                    loading_, ViewerTitle{title_, title}, refresh_);
    // The web view, created hidden.
    view_->Create(hwnd_, ViewerControls::kBrowserRect, kBrowserId, this);
}

void VertifyDlg::Initialise() {
    wchar_t title[kWindowTitleUnits];
    // A title that cannot be converted leaves the window untitled rather than stopping the viewer.
    if (!From936ToWide(Manifest.WindowTitle, title, kWindowTitleUnits)) title[0] = 0;
    SetWindowTextW(hwnd_, title);
    // Centred in the page's client area: at (0, 0) of the gated 450 x 300
    // page, which it fills.
    RECT page = {};
    GetClientRect(GetParent(hwnd_), &page);
    // A page smaller than the viewer gives negative offsets, so the viewer then overhangs the page
    // on both sides.
    MoveWindow(hwnd_, (page.right - kWidth) / 2, (page.bottom - kHeight) / 2, kWidth, kHeight, FALSE);
    SetPageIcons(hwnd_);
    // Registration happens only when the thread has a loop, and WM_DESTROY removes it under the
    // same test.
    if (MessageLoop* loop = CurrentMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    CreateControls(title);
    NavigateToAgreement();
    // The timer starts after the navigation request, so the first check comes a second later.
    SetTimer(hwnd_, kApprovalTimer, kApprovalPeriodMs, nullptr);
}

void VertifyDlg::NavigateToAgreement() {
    // The address is compiled in; an empty one is navigated to as it is.
    view_->Navigate(reinterpret_cast<const wchar_t*>(Manifest.ProtocolPageUrl));
}

void VertifyDlg::ShowLoading() {
    ShowWindow(loading_.hwnd(), SW_SHOW);
    const HWND hidden[] = {view_->window(), errorText1_.hwnd(), errorText2_.hwnd(), refresh_.hwnd(),
                           errorPicture_.hwnd()};
    for (HWND control : hidden) ShowWindow(control, SW_HIDE);
}

void VertifyDlg::ShowError() {
    ShowWindow(loading_.hwnd(), SW_HIDE);
    ShowWindow(view_->window(), SW_HIDE);
    const HWND shown[] = {errorText1_.hwnd(), errorText2_.hwnd(), refresh_.hwnd(), errorPicture_.hwnd()};
    for (HWND control : shown) ShowWindow(control, SW_SHOW);
}

void VertifyDlg::ShowPage() {
    ShowWindow(view_->window(), SW_SHOW);
    ShowWindow(loading_.hwnd(), SW_HIDE);
}

void VertifyDlg::OnDocumentComplete(const wchar_t* url, const WebDocument& document) {
    OwnedBstr html;
    const bool readable = document.BodyInnerHtml(html);
    // A null BSTR becomes an empty body, but an unreadable body is passed as null, so the rules
    // can tell the two apart.
    const wchar_t* body = html.get() != nullptr ? html.get() : L"";
    switch (ViewerStateAfterDocument(reinterpret_cast<const char16_t*>(url),
                                     readable ? reinterpret_cast<const char16_t*>(body) : nullptr)) {
        case ViewerAfterDocument::Error:
            ShowError();
            break;
        case ViewerAfterDocument::Shown:
            ShowPage();
            break;
        // The current look stays, for example the loading notice.
        case ViewerAfterDocument::Unchanged:
            break;
    }
}

bool VertifyDlg::MayNavigate(const wchar_t* url) {
    return ViewerMayNavigate(Manifest.ProtocolPageUrl, reinterpret_cast<const char16_t*>(url));
}

void VertifyDlg::OnNavigationRefused() {
    // The page asked for is not what the browser shows: the refresh link
    // goes back to it.
    ShowError();
}

UrlPolicy VertifyDlg::PolicyFor(const wchar_t* url, unsigned long action) {
    return ViewerUrlPolicy(Manifest.ProtocolPageUrl, reinterpret_cast<const char16_t*>(url), action);
}

void VertifyDlg::CheckApproval() {
    if (!view_->HasElementById(kApprovalMark)) return;  // again a second later
    ShowWindow(loading_.hwnd(), SW_HIDE);
    ShowWindow(view_->window(), SW_SHOW);
    PostMessageW(GetParent(hwnd_), MSG_VERIFIED, 0, 0);
    KillTimer(hwnd_, kApprovalTimer);  // approval happens once
}

bool VertifyDlg::OnClick(LPARAM id) {
    if (id == kCloseId) {
        // The viewer asks for confirmation itself; the page ends the process when MSG_QUIT_NOW
        // arrives.
        if (ConfirmCancelInstall(hwnd_)) PostMessageW(GetParent(hwnd_), MSG_QUIT_NOW, 0, 0);
    } else if (id == kRefreshId) {
        NavigateToAgreement();
        // The loading look comes back at once, and the next completed document then chooses
        // between the page look and the error look.
        ShowLoading();
    }
    // Every click counts as handled, also for ids other than close and refresh.
    return true;
}

bool VertifyDlg::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_TIMER:
            if (wParam != kApprovalTimer) return false;
            CheckApproval();
            return true;
        case WM_CLOSE:
            // Closing the window asks the same question but ends the process directly, with exit
            // code 0.
            if (ConfirmCancelInstall(hwnd_)) EndWizardProcess(0);
            return true;
        case WM_ERASEBKGND:
            result = DrawVertifyDlgBackground(reinterpret_cast<HDC>(wParam));
            return true;
        case WM_LBUTTONDOWN:
            // Dragging the viewer drags the whole page.
            DragByBackground(GetParent(hwnd_), lParam);
            // False leaves the message unhandled, so its default handling still runs after the
            // drag starts.
            return false;
        case WM_DESTROY:
            if (MessageLoop* loop = CurrentMessageLoop()) {
                loop->RemoveMessageFilter(this);
                loop->RemoveIdleHandler(this);
            }
            browser_.Close();  // the view's window goes with this one
            return false;
    }
    return false;
}
