/*
 * Drives the installer wizard to its options page and screenshots that page and each notice it
 * raises. OpenOptionsPage plants an install location, starts an installer, waits for the welcome
 * window, clicks 2003 and waits for a 550x400 page. Cancel then clicks 2002 and confirms a 300x150
 * window. NoticeShot chains the two around typing a folder and capturing up to two message
 * dialogs. TourOptionsPage runs these in order, then captures the switch build's 400x300 dialog.
 */
#include "tests/win/options_tour.h"

#include <cstdio>
#include <memory>
#include <string>

#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"

namespace {

constexpr DWORD kWaitMs = 30000;

struct OptionsRun {
    std::unique_ptr<RunningInstaller> installer;
    HWND welcome = nullptr;
    HWND page = nullptr;
};

// A wizard of `program` (empty: the shipped build) on its options page.
OptionsRun OpenOptionsPage(const std::wstring& folder, const std::wstring& program = L"") {
    OptionsRun run;
    PlantInstallLocation(folder);
    run.installer = std::make_unique<RunningInstaller>(L"", program);
    run.welcome = WaitForMarkedWindow(run.installer->id(), kMainWindowMark, kWaitMs);
    // A missing welcome window leaves page null, which every caller checks before using the run.
    if (run.welcome == nullptr) return run;
    PumpMessages(800);
    Click(run.welcome, 2003);
    run.page = WaitForWindowOfSize(run.installer->id(), 550, 400, kWaitMs, run.welcome);
    return run;
}

// Needs run.page and run.installer set, so callers only reach it after checking page.
void Cancel(OptionsRun& run) {
    Click(run.page, 2002);
    const HWND confirmation = WaitForWindowOfSize(run.installer->id(), 300, 150, kWaitMs);
    if (confirmation != nullptr) Click(confirmation, 2);
    run.installer->WaitForExit(kWaitMs);
}

// Types `folder`, installs by the button or Enter, saves every message
// dialog that shows (answering yes) under `name`, `name`-2.
void NoticeShot(const std::wstring& folder, bool enter, const wchar_t* name,
                const std::function<void(HWND, const wchar_t*)>& shot) {
    OptionsRun run = OpenOptionsPage(L"C:\\Program Files\\kavrin");
    if (run.page == nullptr) return;
    const HWND edit = GetDlgItem(run.page, 2006);
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    if (enter) {
        PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
    } else {
        Click(run.page, 2008);
    }
    std::wstring shotName = name;
    // A second wait of only 1500 ms keeps a case with a single notice from stalling a further
    // kWaitMs.
    for (int i = 0; i < 2; ++i) {
        const HWND notice = WaitForMarkedWindow(run.installer->id(), kDialogMark, i == 0 ? kWaitMs : 1500);
        if (notice == nullptr) break;
        shot(run.page, shotName.c_str());
        Click(notice, 1);
        // Waits for the dialog to close so the next search cannot find the same window again.
        PumpUntil([&] { return !IsWindow(notice); }, kWaitMs);
        // Later captures use the name with "-2", e.g. "wizard-4b-options-overwrite-2".
        shotName = std::wstring(name) + L"-2";
    }
    Cancel(run);
}

}  // namespace

void TourOptionsPage(const std::function<void(HWND, const wchar_t*)>& shot) {
    // The page as the offers build shows it: two offer boxes under the
    // shortcut and start-up boxes.
    OptionsRun run = OpenOptionsPage(L"C:\\Program Files\\variant", ThisFolder() + L"\\kavrin_setup_offers.exe");
    if (run.page != nullptr) {
        shot(run.page, L"wizard-4a-options-offers");
        Cancel(run);
    }
    const std::wstring scratch = FreshFolder(L"tour-options");
    // A file named blocker, so the later path scratch\blocker\kavrin runs through a file.
    WriteFileBytes(scratch + L"\\blocker", "x");
    NoticeShot(scratch, false, L"wizard-4b-options-overwrite", shot);
    NoticeShot(L"D:\\a*b", false, L"wizard-4c-options-forbidden-button", shot);
    NoticeShot(L"D:\\a*b", true, L"wizard-4d-options-forbidden-enter", shot);
    NoticeShot(scratch + L"\\blocker\\kavrin", false, L"wizard-4e-options-folder", shot);
    ULARGE_INTEGER free = {};
    // The space notices need a drive S: that answers GetDiskFreeSpaceExW; otherwise the skip is
    // printed.
    if (GetDiskFreeSpaceExW(L"S:\\", &free, nullptr, nullptr)) {
        NoticeShot(L"S:\\kavrin", false, L"wizard-4f-options-space-button", shot);
        NoticeShot(L"S:\\kavrin", true, L"wizard-4g-options-space-enter", shot);
    } else {
        printf("no small drive S:, so no screenshot of the options page's disk-space notices\n");
    }

    // The post-install options dialog: the switch build installs silently
    // and asks at the end; answered with its start button.
    RunningInstaller switched(L"", ThisFolder() + L"\\kavrin_setup_switch.exe");
    // Waits up to kInstallMs, since this dialog only appears once the silent install finishes.
    const HWND dialog = WaitForWindowOfSize(switched.id(), 400, 300, kInstallMs);
    if (dialog != nullptr) {
        shot(dialog, L"wizard-8-post-install-options");
        Click(dialog, 6);
        switched.WaitForExit(kInstallMs);
        printf("post-install options dialog shown and answered\n");
    } else {
        printf("no post-install options dialog\n");
    }
}
