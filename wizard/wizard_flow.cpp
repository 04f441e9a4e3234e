#include "wizard/wizard_flow.h"

#include <objbase.h>

#include "engine/install_manifest.h"
#include "engine/post_install.h"
#include "engine/product_names.h"
#include "platform/message_loop.h"
#include "platform/win_handles.h"
#include "skin/fade.h"
#include "skin/subscribers.h"
#include "wizard/finish_page.h"
#include "wizard/options_page.h"
#include "wizard/page_window.h"
#include "wizard/progress_page.h"
#include "wizard/welcome_page.h"
#include "wizard/welcome_rules.h"
#include "wizard/wizard_run.h"

namespace {

constexpr wchar_t MAIN_WINDOW_MARK[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";

// What the last tick of a page's fade-out leads to.
enum class FadeOutEnd : unsigned char {
    Hide,          // the page hides; the page that follows is already open
    EndModal,      // the page's modal loop ends with the timer id
    OpenFinish,    // the finish page runs modally over the transparent page
    EndProcess,    // the process ends with 0
    LaunchAndEnd,  // the product starts when the build asks, then as EndProcess
};

struct FlowEdge {
    WizardPage page;
    FlowStep step;
    UINT fadeOut;  // the page's fade-out timer for this step
    FadeOutEnd end;
};

// Every step of every page. The welcome page's two hiding fade-outs have
// timers of their own; a timer id means one end action per page.
constexpr FlowEdge kFlow[] = {
    {WizardPage::Welcome, FlowStep::Express, FADE_OUT_HIDE_TIMER, FadeOutEnd::Hide},
    {WizardPage::Welcome, FlowStep::Custom, FADE_OUT_HIDE_TIMER_ALT, FadeOutEnd::Hide},
    {WizardPage::Welcome, FlowStep::Cancel, FADE_OUT_EXIT_TIMER, FadeOutEnd::EndProcess},
    {WizardPage::Options, FlowStep::Next, FADE_OUT_HIDE_TIMER, FadeOutEnd::Hide},
    {WizardPage::Options, FlowStep::Back, FADE_OUT_END_TIMER, FadeOutEnd::EndModal},
    {WizardPage::Options, FlowStep::Cancel, FADE_OUT_EXIT_TIMER, FadeOutEnd::EndProcess},
    {WizardPage::Progress, FlowStep::Done, FADE_OUT_HIDE_TIMER, FadeOutEnd::OpenFinish},
    {WizardPage::Finish, FlowStep::Done, FADE_OUT_HIDE_TIMER, FadeOutEnd::LaunchAndEnd},
};

const FlowEdge* FindEdge(WizardPage page, FlowStep step) {
    for (const FlowEdge& edge : kFlow) {
        if (edge.page == page && edge.step == step) return &edge;
    }
    return nullptr;
}

const FlowEdge* FindFadeOut(WizardPage page, UINT timerId) {
    for (const FlowEdge& edge : kFlow) {
        if (edge.page == page && edge.fadeOut == timerId) return &edge;
    }
    return nullptr;
}

// Set once on the main thread before the options page's thread can start,
// read by that thread and never changed: the thread's start orders the two.
HWND welcomeWindow = nullptr;

// Modal on this thread, owned by the active window. In normal operation it
// does not come back: the finish page ends the process.
void RunProgressPage() {
    ThirdMainDlg progress;
    progress.DoModal(GetActiveWindow(), ThirdMainDlg::kTemplateId);
}

DWORD WINAPI OptionsPageThread(void*) {
    // The folder browser is a COM object of the shell: this thread is an
    // apartment of its own.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    {
        SecondMainDlg page(welcomeWindow);
        page.DoModal(nullptr, SecondMainDlg::kTemplateId);
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

// The thread's handle is not kept. False when the thread cannot start.
bool StartOptionsPage() {
    const KernelHandle thread(CreateThread(nullptr, 0, OptionsPageThread, nullptr, 0, nullptr));
    return thread.valid();
}

}  // namespace

int RunWelcomePage(int showCommand) {
    MessageLoop loop;
    SetCurrentMessageLoop(&loop);
    int result = 0;
    {
        FirstMainDlg page;
        const HWND window = page.CreateModeless(nullptr, FirstMainDlg::kTemplateId);
        if (window != nullptr) {
            welcomeWindow = window;
            SetPropW(window, MAIN_WINDOW_MARK, window);
            ShowWindow(window, showCommand);
            result = loop.Run();
            RemovePropW(window, MAIN_WINDOW_MARK);
            DestroyWindow(window);
        }
    }
    SetCurrentMessageLoop(nullptr);
    return result;
}

bool AskFlow(WizardPage page, FlowStep step, HWND window, int& fadeStep) {
    const FlowEdge* edge = FindEdge(page, step);
    if (edge == nullptr || step == FlowStep::Done) return false;
    switch (step) {
        case FlowStep::Custom:
            // The welcome page fades out only once the options page's thread
            // runs: a failed start must not leave the user without a window.
            if (!StartOptionsPage()) return false;
            break;
        case FlowStep::Back: {
            RECT rect = {};
            GetWindowRect(window, &rect);
            PostMessageW(welcomeWindow, WM_SHOWWINDOW, SHOW_AT_POSITION, PackShowPosition(rect.left, rect.top));
            break;
        }
        case FlowStep::Cancel:
            BroadcastToSubscribers(-100);
            break;
        default:
            break;
    }
    StartFade(window, fadeStep, edge->fadeOut, kMainFadePeriodMs);
    // The fade-out goes on inside the progress page's modal loop: both pages
    // are on this thread.
    if (step == FlowStep::Express || step == FlowStep::Next) RunProgressPage();
    return true;
}

void PageFadedOut(WizardPage page, HWND window, UINT timerId) {
    const FlowEdge* edge = FindFadeOut(page, timerId);
    if (edge == nullptr) return;
    switch (edge->end) {
        case FadeOutEnd::Hide:
            ShowWindow(window, SW_HIDE);
            break;
        case FadeOutEnd::EndModal:
            EndDialog(window, timerId);
            break;
        case FadeOutEnd::OpenFinish: {
            // The progress page is transparent now but stays; the finish page
            // ends the process from inside its own modal loop.
            CFinishDlg finish;
            finish.DoModal(GetActiveWindow(), CFinishDlg::kTemplateId);
            break;
        }
        case FadeOutEnd::LaunchAndEnd:
            // Hidden by now: the product starts only after the panel went.
            if (Manifest.LaunchAfterInstall != 0) LaunchInstalledProgram(WizardRun().installDir, kProductProgram);
            [[fallthrough]];
        case FadeOutEnd::EndProcess:
            EndWizardProcess(0);
    }
}
