// Not a test: the demo's tour of the real wizard. It drives the installer
// the way the wizard tests do, saves a screenshot of each page and dialog
// as it shows on screen (BMP files listed in wizard.txt in the output
// folder), and ends with an express install by mouse that starts the
// product. Prints what happened.
//
//   wizard_tour.exe <output folder>
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "tests/win/install_inspection.h"
#include "tests/win/options_tour.h"
#include "tests/win/scripted_web_view.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"
#include "tools/skin_gallery/screen_capture.h"
#include "wizard/agreement_viewer.h"

namespace {

constexpr DWORD kWaitMs = 30000;
std::wstring g_folder;
std::vector<std::wstring> g_written;

// `settleMs`: time for the page's fade-in and the latest paint.
void Shot(HWND window, const wchar_t* name, DWORD settleMs = 700) {
    PumpMessages(settleMs);
    RECT area = {};
    GetWindowRect(window, &area);
    InflateRect(&area, 12, 12);
    if (CaptureScreenToBmp(area, g_folder + L"\\" + name + L".bmp")) g_written.push_back(name);
}

// A wizard with its folder taken from the earlier location `folder`.
std::unique_ptr<RunningInstaller> StartWizard(const std::wstring& folder, HWND& page) {
    PlantInstallLocation(folder);
    auto installer = std::make_unique<RunningInstaller>();
    page = WaitForMarkedWindow(installer->id(), kMainWindowMark, kWaitMs);
    return installer;
}

void Cancel(RunningInstaller& installer, HWND page) {
    Click(page, 2002);
    const HWND confirmation = WaitForWindowOfSize(installer.id(), 300, 150, kWaitMs);
    if (confirmation != nullptr) Click(confirmation, 2);
    installer.WaitForExit(kWaitMs);
}

// Presses the express button and saves the notice it shows.
void NoticeShot(const std::wstring& folder, bool uncheck, const wchar_t* name) {
    HWND page = nullptr;
    auto installer = StartWizard(folder, page);
    if (page == nullptr) return;
    if (uncheck) PostMessageW(FindControl(page, L"CCheckButton", L"checkButton"), WM_LBUTTONUP, 0, 0);
    PumpMessages(300);
    Click(page, 2000);
    const HWND notice = WaitForMarkedWindow(installer->id(), kDialogMark, kWaitMs);
    if (notice != nullptr) {
        Shot(page, name);
        Click(notice, 1);
        PumpUntil([&] { return !IsWindow(notice); }, kWaitMs);
    }
    Cancel(*installer, page);
}

// The installer whose manifest gates its welcome page: the agreement viewer
// loading (Wine has no HTML engine, so it stays so), the cancel
// confirmation over it, and the full page after the approval message.
void GatedShots() {
    RunningInstaller installer(L"", ThisFolder() + L"\\kavrin_setup_gated.exe");
    const HWND page = WaitForMarkedWindow(installer.id(), kMainWindowMark, kWaitMs);
    if (page == nullptr) {
        printf("no gated welcome page\n");
        return;
    }
    Shot(page, L"wizard-8a-agreement-loading", 1500);
    const HWND viewer = FindWindowExW(page, nullptr, L"#32770", nullptr);
    MouseClick(FindControl(viewer, L"CPngButton", L"closeButton"));
    const HWND confirmation = WaitForWindowOfSize(installer.id(), 300, 150, kWaitMs);
    if (confirmation != nullptr) {
        Shot(page, L"wizard-8b-agreement-cancel-confirmation");
        Click(confirmation, 1);
        PumpUntil([&] { return !IsWindow(confirmation); }, kWaitMs);
    }
    PostMessageW(page, MSG_VERIFIED, 0, 0);
    Shot(page, L"wizard-8d-agreement-approved");
    Cancel(installer, page);
}

// The viewer's error look cannot come from the installer here (no page ever
// loads under this Wine): the same viewer, in this process, handed the
// browser's page-not-found document by a scripted web view.
void ViewerErrorShot() {
    ComScope com;
    struct Parent : Window {
        Parent() {
            const int x = (GetSystemMetrics(SM_CXSCREEN) - 450) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - 300) / 2;
            CreateWindowOfClass(L"KavrinTourViewerPage", 0, L"", WS_POPUP | WS_VISIBLE, x, y, 450, 300, nullptr, 0);
        }
        ~Parent() { DestroyWindow(hwnd_); }
        bool OnMessage(UINT, WPARAM, LPARAM, LRESULT&) override { return false; }
    } parent;
    ScriptedView view;
    VertifyDlg viewer(&view);
    const HWND window = viewer.Create(parent.hwnd());
    if (window == nullptr) return;
    ShowWindow(window, SW_SHOW);
    MovePointerTo(0, 0);  // no button hovered
    view.Complete(L"res://ieframe.dll/http_404.htm", L"<h2>\u65e0\u6cd5\u627e\u5230\u8be5\u7f51\u9875</h2>");
    Shot(parent.hwnd(), L"wizard-8c-agreement-error");
    DestroyWindow(window);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: wizard_tour.exe <output folder>\n");
        return 64;
    }
    g_folder = argv[1];
    const std::wstring scratch = FreshFolder(L"tour");

    // The welcome page, then one with a long folder shortened to fit.
    HWND page = nullptr;
    auto installer = StartWizard(L"C:\\Program Files\\kavrin", page);
    if (page == nullptr) {
        fprintf(stderr, "wizard_tour: no welcome page\n");
        return 1;
    }
    Shot(page, L"wizard-1-welcome");
    Click(page, 2002);
    const HWND confirmation = WaitForWindowOfSize(installer->id(), 300, 150, kWaitMs);
    if (confirmation != nullptr) {
        Shot(page, L"wizard-5-cancel-confirmation");
        Click(confirmation, 1);
        PumpUntil([&] { return !IsWindow(confirmation); }, kWaitMs);
    }
    Cancel(*installer, page);

    installer = StartWizard(L"C:\\Users\\Public\\Documents\\Network tools\\Accelerators\\2024 edition\\kavrin", page);
    if (page != nullptr) {
        Shot(page, L"wizard-2-long-folder");
        Cancel(*installer, page);
    }

    // The three notices of the express install's checks.
    NoticeShot(scratch + L"\\agreement", true, L"wizard-3a-notice-agreement");
    WriteFileBytes(scratch + L"\\blocker", "x");
    NoticeShot(scratch + L"\\blocker\\kavrin", false, L"wizard-3b-notice-folder");
    ULARGE_INTEGER free = {};
    if (GetDiskFreeSpaceExW(L"S:\\", &free, nullptr, nullptr)) {
        NoticeShot(L"S:\\kavrin", false, L"wizard-3c-notice-space");
    } else {
        printf("no small drive S:, so no screenshot of the disk-space notice\n");
    }

    // The options page, its notices and the post-install options dialog.
    TourOptionsPage([](HWND window, const wchar_t* name) { Shot(window, name); });

    GatedShots();
    ViewerErrorShot();

    // The express install by mouse: progress at 94 %, the finish panel, the
    // started product.
    const std::wstring target = FreshFolder(L"tour-express", false);
    const std::wstring journal = StartJournal(L"tour");
    installer = StartWizard(target, page);
    if (page == nullptr) return 1;
    ProgressSubscriber subscriber;
    subscriber.SubscribeTo(page);
    Shot(page, L"wizard-0-before-express");
    MouseClick(FindControl(page, L"CPngButton", L"PngButton"));
    const DWORD start = GetTickCount();
    bool progressShot = false, finishShot = false;
    while (installer->Running() && GetTickCount() - start < 180000) {
        PumpMessages(10);
        if (!progressShot && !subscriber.values.empty() && subscriber.values.back() == 94) {
            const HWND progress = WaitForWindowOfSize(installer->id(), 550, 400, 100, page);
            if (progress != nullptr) {
                Shot(progress, L"wizard-6-progress-94", 0);
                progressShot = true;
            }
        }
        if (!finishShot) {
            const HWND finish = WaitForWindowOfSize(installer->id(), 306, 93, 1);
            if (finish != nullptr) {
                PumpMessages(300);
                RECT area = {};
                GetWindowRect(finish, &area);
                InflateRect(&area, 12, 12);
                if (CaptureScreenToBmp(area, g_folder + L"\\wizard-7-finish.bmp"))
                    g_written.push_back(L"wizard-7-finish");
                finishShot = true;
            }
        }
    }
    DWORD code = 0;
    GetExitCodeProcess(installer->process(), &code);
    PumpUntil([&] { return !StartedPrograms(journal, L"kavrin.exe").empty(); }, 10000);
    printf("express install: exit code %lu after %.1f s; %zu progress values to the subscriber (first %d, last %d)\n",
           code, (GetTickCount() - start) / 1000.0, subscriber.values.size(),
           subscriber.values.empty() ? 0 : subscriber.values.front(),
           subscriber.values.empty() ? 0 : subscriber.values.back());
    printf("product started after the finish panel: %s\n",
           StartedPrograms(journal, L"kavrin.exe").empty() ? "no" : "yes (kavrin.exe journaled its start)");
    printf("installed into %ls: kavrin.exe %s, uninstall.dat %s\n", target.c_str(),
           FileExists(target + L"\\kavrin.exe") ? "present" : "missing",
           FileExists(target + L"\\uninstall.dat") ? "present" : "missing");
    CloseSampleProduct(5000);

    FILE* list = _wfopen((g_folder + L"\\wizard.txt").c_str(), L"w");
    if (list != nullptr) {
        for (const std::wstring& name : g_written) fprintf(list, "%ls\n", name.c_str());
        fclose(list);
    }
    printf("%zu screenshots\n", g_written.size());
    return code == 0 ? 0 : 1;
}
