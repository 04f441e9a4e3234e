/*
 * Runs the welcome page's window. Initialise handles a running product, picks the gated or full
 * layout, then sizes, titles and centres the window and registers it with the message loop. It
 * then creates the hidden controls and the viewer, looks up the folder, shortens it for display
 * and places the custom-install button from the shortened width. Clicks reach OnClick; express and
 * custom require the agreement box (express also checks the folder and free space) before handing
 * the step to the flow. Fade timers tick here and report their last tick to PageFadedOut.
 */
#include "wizard/welcome_page.h"

#include <shellapi.h>

#include "engine/file_ops.h"
#include "engine/folder_rules_win.h"
#include "engine/install_dir_win.h"
#include "engine/install_manifest.h"
#include "engine/running_product.h"
#include "engine/usage_report.h"
#include "platform/codepage.h"
#include "platform/gdi_handles.h"
#include "skin/fade.h"
#include "skin/skin_catalog.h"
#include "skin/skin_font.h"
#include "skin/subscribers.h"
#include "wizard/message_dialog.h"
#include "wizard/page_window.h"
#include "wizard/quit_dialog.h"
#include "wizard/running_product_questions.h"
#include "wizard/welcome_rules.h"
#include "wizard/wizard_flow.h"
#include "wizard/wizard_texts.h"

namespace {

// The folder text is shortened until its measured width is at most this, and the custom-install
// button is placed from that final width.
constexpr int kDisplayPathMaxWidth = 300;  // pixels
// Buffer sizes in UTF-16 units; a failed conversion leaves the title unset or the agreement
// unopened.
constexpr int kWindowTitleUnits = 600;
constexpr int kAgreementUrlUnits = 2048;

}  // namespace

bool FirstMainDlg::PreTranslateMessage(MSG& message) {
    // Lets the dialog manager take keyboard navigation such as Tab; true tells the loop the
    // message is handled.
    return hwnd_ != nullptr && IsDialogMessageW(hwnd_, &message) != FALSE;
}

bool FirstMainDlg::OnIdle(int) { return false; }

void FirstMainDlg::CreateControls() {
    // The members follow the table's creation order, so the two must be kept in step.
    CreateFromTable(hwnd_, WelcomeControls::kTable, 0, logo_, slogan_, express_, minimise_, close_, agreement_,
                    agreementLink_, custom_);
    // Tab order differs from creation order: the install buttons come first and the window buttons
    // last.
    const HWND tabOrder[] = {express_.hwnd(),       custom_.hwnd(),   agreement_.hwnd(),
                             agreementLink_.hwnd(), minimise_.hwnd(), close_.hwnd()};
    OrderTabStops(tabOrder);
}

// The table's styles lack WS_VISIBLE, so every control stays hidden until this runs: at start in
// the full layout, or after the viewer reports success.
void FirstMainDlg::ShowControls() {
    const HWND inOrder[] = {logo_.hwnd(),  slogan_.hwnd(),    express_.hwnd(),       minimise_.hwnd(),
                            close_.hwnd(), agreement_.hwnd(), agreementLink_.hwnd(), custom_.hwnd()};
    for (HWND control : inOrder) ShowWindow(control, SW_SHOW);
}

void FirstMainDlg::Initialise() {
    // When AskToCloseRunningProduct answers true, the process ends here, before the window is
    // sized or any control exists.
    if (AskToCloseRunningProduct()) EndWizardProcess(creationParameter_);

    // A build without the viewer is one whose manifest never gates.
    const WelcomeLayout layout = AgreementGate != nullptr
                                     ? ChooseWelcomeLayout(Manifest.ProtocolPageUrl, Manifest.ProtocolPageAux)
                                     : WelcomeLayout::Full;
    // Gated is 450 x 300 and full is 550 x 400.
    const PageSize size = WelcomePageSize(layout);
    // Sized at the origin without repainting; PlaceCentred then moves it.
    MoveWindow(hwnd_, 0, 0, size.width, size.height, FALSE);

    wchar_t title[kWindowTitleUnits];
    if (From936ToWide(Manifest.WindowTitle, title, kWindowTitleUnits)) SetWindowTextW(hwnd_, title);
    EnsureLayered(hwnd_);
    PlaceCentred(hwnd_, size.width, size.height);
    SetPageIcons(hwnd_);
    // With no current loop nothing is registered; WM_DESTROY removes both registrations.
    if (MessageLoop* loop = CurrentMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    // The installer runs elevated; the product, which subscribes to the
    // progress, does not. Windows drops messages from a lower integrity level
    // unless the window lets them through: exactly these two.
    ChangeWindowMessageFilterEx(hwnd_, MSG_SUBSCRIBE, MSGFLT_ALLOW, nullptr);
    ChangeWindowMessageFilterEx(hwnd_, MSG_UNSUBSCRIBE, MSGFLT_ALLOW, nullptr);

    CreateControls();
    // With a viewer but the full layout, the viewer is created but never shown.
    if (AgreementGate != nullptr) viewer_ = AgreementGate(hwnd_);
    // In the gated layout only the viewer shows; MSG_VERIFIED later switches the page to the full
    // layout.
    if (layout == WelcomeLayout::Gated) {
        ShowWindow(viewer_, SW_SHOW);
    } else {
        ShowControls();
    }
    // The order matters: the lookup may replace the folder, the display text is computed from the
    // result, and the button is placed from that text's width.
    PreviousLocationLookup(run_.installDir);
    ComputeDisplayPath();
    PlaceCustomInstallButton();
}

void FirstMainDlg::ComputeDisplayPath() {
    // A failed conversion shows an empty folder, which measures 0 wide.
    if (!From936ToWide(run_.installDir, displayPath_, kDisplayPathUnits)) displayPath_[0] = 0;
    WindowDc dc(hwnd_);
    const FontHandle font = CreateSkinFont(kTextLabel, kFaceYaHei);
    const HGDIOBJ previous = SelectObject(dc.get(), font.get());
    auto measure = [&] {
        displayPathSize_ = SIZE{};
        GetTextExtentPoint32W(dc.get(), displayPath_, lstrlenW(displayPath_), &displayPathSize_);
    };
    // Shortens one step at a time until the text fits or ShortenPathOnce can cut no more, so the
    // result may still be wider than 300. For example, 360 px becomes 290 px after one cut and
    // stops.
    measure();
    while (displayPathSize_.cx > kDisplayPathMaxWidth &&
           ShortenPathOnce(reinterpret_cast<char16_t*>(displayPath_), kDisplayPathUnits)) {
        measure();
    }
    // The previous font goes back into the DC before the DC is released.
    SelectObject(dc.get(), previous);
}

void FirstMainDlg::PlaceCustomInstallButton() {
    // For a width of 300 the button's x is 300/2 + 244 = 394; for 0 it is 244. This overrides the
    // table's initial position.
    MoveWindow(custom_.hwnd(), CustomInstallButtonX(displayPathSize_.cx), kCustomInstallButtonY,
               kCustomInstallButtonWidth, kCustomInstallButtonHeight, TRUE);
}

void FirstMainDlg::OnShowWindow(WPARAM wParam, LPARAM lParam) {
    // Only the message AskFlow posts on the options page's Back carries SHOW_AT_POSITION; any
    // other WM_SHOWWINDOW only starts the fade.
    if (wParam == SHOW_AT_POSITION) {
        // Back from the options page, which dropped its own run: this page's
        // run, folder and drawing are as they were when it hid.
        const PageSize size = WelcomePageSize(WelcomeLayout::Full);
        // Signed unpacking keeps a position on a monitor left of or above the primary one
        // negative.
        const ScreenPosition at = UnpackShowPosition(lParam);
        MoveWindow(hwnd_, at.x, at.y, size.width, size.height, TRUE);
        ShowWindow(hwnd_, SW_SHOW);
        FocusControl(express_.hwnd());
    }
    StartFade(hwnd_, fade_, FADE_IN_TIMER, kMainFadePeriodMs);
}

void FirstMainDlg::ExpressInstall() {
    if (AskToCloseRunningProduct()) EndWizardProcess(0);
    // The agreement is checked first, so no folder check runs without it.
    if (agreement_.state() != CheckButtonBase::kChecked) {
        ShowNotice(kTextAgreementNotGiven);
        return;
    }
    // A drive's root, an existing file, or a folder that is or lies under a
    // link is refused like a folder that cannot be made: the delete list and
    // the payload must not land there. Checked before anything is created.
    const DirBytes& dir = run_.installDir;
    // InstallFolderRefusal returns null for an acceptable folder, otherwise a reason that is
    // reported.
    if (const char* reason = InstallFolderRefusal(dir)) {
        ReportRefusedFolder(reason);
        ShowNotice(kTextFolderMissing);
        return;
    }
    wchar_t folder[kNameBytes];
    // A folder that will not convert is treated as empty and gets the missing-folder notice.
    if (!From936ToWide(dir, folder, kNameBytes)) folder[0] = 0;
    // The short-circuit skips directory creation for an empty folder.
    if (folder[0] == 0 || !CreateParentDirectories(folder)) {
        ShowNotice(kTextFolderMissing);
        return;
    }
    // The threshold is 22.0 MB inclusive: 21.9 is refused and 22.0 passes.
    if (!EnoughFreeSpace(FreeDiskMegabytes(folder))) {
        ShowNotice(kTextNotEnoughSpace);
        return;
    }
    // Reported only after every check has passed.
    ReportUsageEvent("Ver", Manifest.QuickInstallEvent);
    run_.runAtStartup = 0;
    // Commits run_, fades out with the hiding timer and runs the progress page modally, so in
    // normal operation this does not return.
    AskFlow(WizardPage::Welcome, FlowStep::Express, hwnd_, fade_, &run_);
}

void FirstMainDlg::CustomInstall() {
    // Only the agreement is checked here. If the options page's thread cannot start, AskFlow
    // returns false and this page stays as it was.
    if (agreement_.state() != CheckButtonBase::kChecked) {
        ShowNotice(kTextAgreementNotGiven);
        return;
    }
    // The options page sets the start-up choice from its own box.
    AskFlow(WizardPage::Welcome, FlowStep::Custom, hwnd_, fade_, &run_);
}

void FirstMainDlg::OpenAgreement() {
    wchar_t url[kAgreementUrlUnits];
    if (!From936ToWide(Manifest.AgreementUrl, url, kAgreementUrlUnits)) return;
    // Opens the URL with the shell's default handler; the result is ignored.
    ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

void FirstMainDlg::ConfirmCancel() {
    // Nothing is committed; AskFlow sends -100 to the subscribers and starts the exit fade, whose
    // end ends the process.
    if (ConfirmCancelInstall(hwnd_)) AskFlow(WizardPage::Welcome, FlowStep::Cancel, hwnd_, fade_);
}

// Always true; ids not listed, including the check box's, need no action here.
bool FirstMainDlg::OnClick(LPARAM id) {
    switch (id) {
        case kExpressInstallId:
            ExpressInstall();
            break;
        case kMinimiseId:
            ShowWindow(hwnd_, SW_MINIMIZE);
            break;
        case kCloseId:
            // The close button and WM_CLOSE take the same path.
            ConfirmCancel();
            break;
        case kCustomInstallId:
            CustomInstall();
            break;
        case kAgreementLinkId:
            OpenAgreement();
            break;
        default:  // the check box toggles itself
            break;
    }
    return true;
}

void FirstMainDlg::ShowFullLayout() {
    // The top-left corner stays where the gated page had it. The page has
    // no frame, so its client area starts at its window's corner.
    RECT page = {};
    // For example, a gated page at (100, 80), 450 x 300, becomes (100, 80), 550 x 400.
    GetWindowRect(hwnd_, &page);
    const PageSize size = WelcomePageSize(WelcomeLayout::Full);
    MoveWindow(hwnd_, page.left, page.top, size.width, size.height, TRUE);
    // Hidden, not destroyed, so viewer_ stays valid.
    ShowWindow(viewer_, SW_HIDE);
    ShowControls();
    FocusControl(express_.hwnd());
}

void FirstMainDlg::OnTimer(UINT_PTR id) {
    switch (id) {
        case FADE_IN_TIMER:
            MainFadeTick(hwnd_, fade_, FADE_IN_TIMER);
            break;
        case FADE_OUT_HIDE_TIMER:
        case FADE_OUT_HIDE_TIMER_ALT:
        case FADE_OUT_EXIT_TIMER:
            // True only on the last tick; PageFadedOut then hides the page for either hiding timer
            // or ends the process for the exit timer.
            if (MainFadeTick(hwnd_, fade_, static_cast<UINT>(id))) {
                PageFadedOut(WizardPage::Welcome, hwnd_, static_cast<UINT>(id));
            }
            break;
    }
}

// True means handled here; false lets the dialog's default handling go on.
bool FirstMainDlg::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_SHOWWINDOW:
            OnShowWindow(wParam, lParam);
            return true;
        case WM_LBUTTONDOWN:
            // False so that default handling still sees the click after the drag starts.
            DragByBackground(hwnd_, lParam);
            return false;
        case WM_TIMER:
            OnTimer(wParam);
            return true;
        case WM_CLOSE:
            ConfirmCancel();
            return true;
        case WM_ERASEBKGND:
            // The painter draws the folder text with the size measured in ComputeDisplayPath.
            result = background_.OnEraseBackground(reinterpret_cast<HDC>(wParam), displayPath_, displayPathSize_,
                                                   Product.TextWelcomeNote);
            return true;
        case WM_ACTIVATEAPP:
            return true;
        case WM_DESTROY:
            if (MessageLoop* loop = CurrentMessageLoop()) {
                loop->RemoveMessageFilter(this);
                loop->RemoveIdleHandler(this);
            }
            return false;
        case MSG_VERIFIED:
            // The viewer reports success with this message.
            ShowFullLayout();
            return true;
        case MSG_QUIT_NOW:
            EndWizardProcess(0);
            return true;  // not reached: EndWizardProcess ends the process
        case MSG_SUBSCRIBE:
            // wParam is the subscriber's window; Initialise let this message through from lower
            // integrity levels.
            Subscribe(ProcessSubscriberSet(), reinterpret_cast<HWND>(wParam));
            return true;
        case MSG_UNSUBSCRIBE:
            ProcessSubscriberSet().Erase(reinterpret_cast<HWND>(wParam));
            return true;
    }
    return false;
}
