#include "wizard/options_page.h"

#include <shlobj.h>

#include "engine/file_ops.h"
#include "engine/folder_rules_win.h"
#include "engine/running_product.h"
#include "platform/codepage.h"
#include "skin/fade.h"
#include "skin/skin_catalog.h"
#include "skin/skin_font.h"
#include "wizard/message_dialog.h"
#include "wizard/options_texts.h"
#include "wizard/page_window.h"
#include "wizard/quit_dialog.h"
#include "wizard/running_product_questions.h"
#include "wizard/welcome_rules.h"
#include "wizard/wizard_flow.h"

namespace {

constexpr int kPageWidth = OptionsControls::kWidth, kPageHeight = OptionsControls::kHeight;
constexpr int kWindowTitleUnits = 600;
constexpr int kPathEditChars = 99;  // what the user may type
// A 936 text never needs more UTF-16 units than bytes: the page keeps each
// label in kOfferLabelBytes units.
constexpr int kOfferLabelUnits = kOfferLabelBytes;

}  // namespace

void SecondMainDlg::Initialise() {
    MoveWindow(hwnd_, 0, 0, kPageWidth, kPageHeight, FALSE);
    EnsureLayered(hwnd_);
    RECT over = {};
    if (!GetWindowRect(welcome_, &over)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &over, 0);
    SetWindowPos(hwnd_, nullptr, over.left + (over.right - over.left - kPageWidth) / 2,
                 over.top + (over.bottom - over.top - kPageHeight) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    wchar_t title[kWindowTitleUnits];
    if (From936ToWide(Manifest.WindowTitle, title, kWindowTitleUnits)) SetWindowTextW(hwnd_, title);
    SetPageIcons(hwnd_);

    CreateControls();
    // The autorun box starts as the manifest's RunAtStartup says.
    if (Manifest.RunAtStartup == 0) boxes_[kAutorun].SetState(CheckButtonBase::kUnchecked);
    CreateOffers();
    background_.SetOfferRows(run_.offerCount);
    // Tab order: the folder, the choices, then the page's own buttons.
    HWND tabOrder[1 + kBoxes + kButtons] = {pathEdit_, buttons_[kBrowse].hwnd()};
    int stops = 2;
    for (const CCheckButton& box : boxes_) tabOrder[stops++] = box.hwnd();
    static constexpr ButtonIndex kLast[] = {kInstall, kBack, kMinimise, kClose};
    for (ButtonIndex button : kLast) tabOrder[stops++] = buttons_[button].hwnd();
    OrderTabStops(tabOrder, stops);
    pathEditName_.Attach(pathEdit_, kCaptionInstallTo);

    editFont_ = CreateSkinFont(kTextInstallTo, kFaceYaHei);
    SendMessageW(pathEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(editFont_.get()), TRUE);
    SendMessageW(pathEdit_, EM_LIMITTEXT, kPathEditChars, 0);
    ShowInstallDir();
    if (Offers.HideShortcutOption != 0) ShowWindow(boxes_[kShortcuts].hwnd(), SW_HIDE);
    if (Offers.HideAutorunOption != 0) ShowWindow(boxes_[kAutorun].hwnd(), SW_HIDE);
}

void SecondMainDlg::CreateControls() {
    CreateFromTable(hwnd_, OptionsControls::kTable, 0, logo_, buttons_[kMinimise], buttons_[kClose], buttons_[kInstall],
                    buttons_[kBrowse], boxes_[kShortcuts], boxes_[kAutorun], SystemControl{pathEdit_, L"EDIT"},
                    buttons_[kBack]);
}

void SecondMainDlg::CreateOffers() {
    // The page's run counts the boxes this page built (a back drops it, so a
    // second custom install counts them afresh).
    run_.offerCount = 0;
    for (int i = 0; i < kMaxOffers && run_.offerSelected[i] != 0; ++i) {
        ++run_.offerCount;
        wchar_t* label = offerLabels_[i];
        if (!From936ToWide(OfferText.OfferLabel[i], label, kOfferLabelUnits)) label[0] = 0;
        CreateFromRow(boxes_[kFirstOffer + i], hwnd_, OptionsControls::OfferRow(i, label), 0);
    }
}

void SecondMainDlg::ShowInstallDir() {
    wchar_t folder[kNameBytes];
    if (!From936ToWide(run_.installDir, folder, kNameBytes)) folder[0] = 0;
    SetWindowTextW(pathEdit_, folder);
}

bool SecondMainDlg::PassesChecks(InstallTrigger trigger, const wchar_t* typed) {
    const bool button = trigger == InstallTrigger::Button;
    const char* dir = run_.installDir;
    auto forbidden = [&] {
        if (!HasForbiddenPageCharacter(dir)) return false;
        ShowNotice(button ? kTextForbiddenByButton : kTextForbiddenByEnter);
        return true;
    };
    // The drive form, then the rules every install folder passes before
    // anything is created in it (a drive's root, an existing file, a link,
    // device and network forms), then the folders themselves. A text with one
    // of the page's forbidden characters is left to the page's own check and
    // notice, which comes second from Enter.
    auto folderMissing = [&] {
        const char* refusal = !HasDriveForm(dir)               ? "the folder is not on a drive"
                              : HasForbiddenPageCharacter(dir) ? nullptr
                                                               : InstallFolderRefusal(dir);
        if (refusal == nullptr && CreateParentDirectories(typed)) return false;
        if (refusal != nullptr) ReportRefusedFolder(refusal);
        ShowNotice(kTextFolderNotFound);
        return true;
    };
    if (button ? forbidden() || folderMissing() : folderMissing() || forbidden()) return false;
    if (!EnoughFreeSpace(FreeDiskMegabytes(typed))) {
        ShowNotice(button ? kTextSpaceByButton : kTextSpaceByEnter);
        return false;
    }
    return true;
}

void SecondMainDlg::Install(InstallTrigger trigger) {
    const bool button = trigger == InstallTrigger::Button;
    if (AskToTerminateRunningProduct()) EndWizardProcess(button ? 0 : 1);
    // The page's folder is the typed one from here on, even when a check
    // fails (empty when it does not fit 259 bytes: refused below). Stored
    // zero-filled, as every writer of a run's folder does: the worker's
    // folder steps extend its copy in place.
    DirBytes& dir = run_.installDir;
    wchar_t typed[kNameBytes];
    char narrow[kNameBytes];
    GetWindowTextW(pathEdit_, typed, kNameBytes);
    WideTo936(typed, narrow, kNameBytes);
    StoreDir(dir, narrow);
    TrimTypedFolder(dir, trigger);
    // A folder on a drive is checked and installed into in its final form
    // ("C:\x\.." is "C:\"); any other text is left to the page's notices.
    if (HasDriveForm(dir) && !HasForbiddenPageCharacter(dir) && MakeFolderAbsolute(dir, FinalDots::LeftToWindows) &&
        !From936ToWide(dir, typed, kNameBytes)) {
        typed[0] = 0;
    }
    if (IsFolder(typed) && !AskQuestion(kTextFolderExists)) return;
    if (!PassesChecks(trigger, typed)) return;

    run_.createShortcuts = boxes_[kShortcuts].state() == CheckButtonBase::kChecked ? 1 : 0;
    run_.runAtStartup = boxes_[kAutorun].state() == CheckButtonBase::kChecked ? 1 : 0;
    if (button) {
        for (int i = 0; i < kMaxOffers && run_.offerSelected[i] != 0; ++i) {
            run_.offerSelected[i] = boxes_[kFirstOffer + i].state() == CheckButtonBase::kChecked ? 1 : 0;
        }
    }
    AskFlow(WizardPage::Options, FlowStep::Next, hwnd_, fade_, &run_);
}

void SecondMainDlg::Browse() {
    BROWSEINFOW request = {};
    request.hwndOwner = hwnd_;
    request.lpszTitle = kTextChooseFolder;
    request.ulFlags = BIF_RETURNONLYFSDIRS;
    bool refused = false;
    if (LPITEMIDLIST item = SHBrowseForFolderW(&request)) {
        // The chosen folder plus the product's folder, never cut: a folder
        // too long for the run's folder keeps the one stored before.
        wchar_t path[MAX_PATH];
        char chosen[kNameBytes];
        refused = !SHGetPathFromIDListW(item, path) || !WideTo936(path, chosen, kNameBytes) ||
                  !StoreChosenFolder(run_.installDir, chosen, Manifest.ProductKey);
        CoTaskMemFree(item);
    }
    // Also after a cancelled browser: whatever was typed since goes.
    ShowInstallDir();
    if (refused) ShowNotice(kTextFolderNotFound);
}

void SecondMainDlg::ConfirmCancel() {
    if (ConfirmCancelInstall(GetActiveWindow())) AskFlow(WizardPage::Options, FlowStep::Cancel, hwnd_, fade_);
}

bool SecondMainDlg::OnClick(LPARAM id) {
    switch (id) {
        case kInstallId:
            Install(InstallTrigger::Button);
            break;
        case kBrowseId:
            Browse();
            break;
        case kBackId:
            AskFlow(WizardPage::Options, FlowStep::Back, hwnd_, fade_);
            break;
        case kMinimiseId:
            ShowWindow(hwnd_, SW_MINIMIZE);
            break;
        case kCloseId:
            ConfirmCancel();
            break;
        default:  // the check boxes toggle themselves
            break;
    }
    return true;
}

void SecondMainDlg::OnTimer(UINT_PTR id) {
    // Every timer of the page is a fade; the flow says what the end of a
    // fade-out leads to.
    if (MainFadeTick(hwnd_, fade_, static_cast<UINT>(id)))
        PageFadedOut(WizardPage::Options, hwnd_, static_cast<UINT>(id));
}

bool SecondMainDlg::OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND:
            // The edit box repaints over the frame the page draws under it.
            if (LOWORD(wParam) == kPathEditId && HIWORD(wParam) == EN_CHANGE) InvalidateRect(pathEdit_, nullptr, TRUE);
            if (LOWORD(wParam) == IDOK) Install(InstallTrigger::Enter);
            return true;
        case WM_CTLCOLOREDIT:
            SetTextColor(reinterpret_cast<HDC>(wParam), kSlateBlue);
            result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            return true;
        case WM_SHOWWINDOW:
            StartFade(hwnd_, fade_, FADE_IN_TIMER, kMainFadePeriodMs);
            return true;
        case WM_TIMER:
            OnTimer(wParam);
            return true;
        case WM_CLOSE:
            ConfirmCancel();
            return true;
        case WM_DESTROY:
            return true;
        case WM_LBUTTONDOWN:
            DragByBackground(hwnd_, lParam);
            return false;
        case WM_ERASEBKGND:
            result = background_.OnEraseBackground(reinterpret_cast<HDC>(wParam));
            return true;
    }
    return false;
}
