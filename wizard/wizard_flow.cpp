#include "wizard/wizard_flow.h"

#include <objbase.h>

#include <cstdint>

#include "engine/install_manifest.h"
#include "engine/post_install.h"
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

namespace {

constexpr wchar_t MAIN_WINDOW_MARK[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";

// What the last tick of a page's fade-out does to the page.
enum class FadeOutEnd : unsigned char {
    Hide,          // it hides
    EndModal,      // its modal loop ends with the timer id
    Stay,          // it stays, transparent
    EndProcess,    // the process ends with 0
    LaunchAndEnd,  // the product starts when the build asks, then as EndProcess
};

// When and where the page that follows opens.
enum class Opening : unsigned char {
    None,           // nothing follows
    ThreadFirst,    // modal on a thread of its own, started before the fade-out;
                    // the step is not taken when the thread cannot start
    ShownAgain,     // the modeless welcome page, hidden, shows again where
                    // this page is, before the fade-out
    ModalAfter,     // modal on this thread once the fade-out has started: the
                    // fade-out goes on inside its modal loop
    ModalAtFadeEnd  // modal on this thread when the fade-out has ended
};

struct FlowEdge {
    WizardPage page;
    FlowStep step;
    UINT fadeOut;   // the page's fade-out timer for this step
    UINT periodMs;  // and its period
    FadeOutEnd end;
    WizardPage next;
    Opening opening;
};

// Every step of every page. A timer id means one end action per page: the
// welcome page's two hiding fade-outs have timers of their own.
using P = WizardPage;
using S = FlowStep;
using E = FadeOutEnd;
using O = Opening;
constexpr UINT kMain = kMainFadePeriodMs, kFinish = kFinishFadeOutPeriodMs;
// clang-format off
constexpr FlowEdge kFlow[] = {
    // page       step        fade-out timer           period   its end          next page    how it opens
    {P::Welcome,  S::Express, FADE_OUT_HIDE_TIMER,     kMain,   E::Hide,         P::Progress, O::ModalAfter},
    {P::Welcome,  S::Custom,  FADE_OUT_HIDE_TIMER_ALT, kMain,   E::Hide,         P::Options,  O::ThreadFirst},
    {P::Welcome,  S::Cancel,  FADE_OUT_EXIT_TIMER,     kMain,   E::EndProcess,   P::None,     O::None},
    {P::Options,  S::Next,    FADE_OUT_HIDE_TIMER,     kMain,   E::Hide,         P::Progress, O::ModalAfter},
    {P::Options,  S::Back,    FADE_OUT_END_TIMER,      kMain,   E::EndModal,     P::Welcome,  O::ShownAgain},
    {P::Options,  S::Cancel,  FADE_OUT_EXIT_TIMER,     kMain,   E::EndProcess,   P::None,     O::None},
    {P::Progress, S::Done,    FADE_OUT_HIDE_TIMER,     kMain,   E::Stay,         P::Finish,   O::ModalAtFadeEnd},
    {P::Finish,   S::Done,    FADE_OUT_HIDE_TIMER,     kFinish, E::LaunchAndEnd, P::None,     O::None},
};
// clang-format on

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

// Set once on the main thread before any other page can open, read by the
// options page's thread and never changed: the thread's start orders the two.
HWND g_welcomeWindow = nullptr;

// The committed run: written by AskFlow on the main thread until the options
// page's thread starts (its start orders the writes before that thread's
// reads), then only on that thread. Nothing reads it before the welcome
// page's express or custom install has committed it.
InstallRun g_committedRun;

// Runs a page that opens modally until its modal loop ends; in normal
// operation the progress and finish pages never come back (the finish page
// ends the process).
void RunModalPage(WizardPage page) {
    switch (page) {
        case WizardPage::Options: {
            // Over nothing: the welcome page is about to hide.
            SecondMainDlg options(g_welcomeWindow, g_committedRun);
            options.DoModal(nullptr, SecondMainDlg::kTemplateId);
            break;
        }
        case WizardPage::Progress: {
            ThirdMainDlg progress(g_committedRun);
            progress.DoModal(GetActiveWindow(), ThirdMainDlg::kTemplateId);
            break;
        }
        case WizardPage::Finish: {
            CFinishDlg finish;
            finish.DoModal(GetActiveWindow(), CFinishDlg::kTemplateId);
            break;
        }
        default:  // the welcome page is modeless (RunWelcomePage)
            break;
    }
}

DWORD WINAPI PageThread(void* page) {
    // The options page's folder browser is a COM object of the shell: the
    // thread is an apartment of its own.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RunModalPage(static_cast<WizardPage>(reinterpret_cast<uintptr_t>(page)));
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}

// The thread's handle is not kept. False when the thread cannot start.
bool StartPageThread(WizardPage page) {
    void* parameter = reinterpret_cast<void*>(static_cast<uintptr_t>(page));
    const KernelHandle thread(CreateThread(nullptr, 0, PageThread, parameter, 0, nullptr));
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
            g_welcomeWindow = window;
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

bool AskFlow(WizardPage page, FlowStep step, HWND window, PageFade& fade, const InstallRun* filled) {
    const FlowEdge* edge = FindEdge(page, step);
    if (edge == nullptr) return false;
    // Committed before the page that follows can read it: a thread of its
    // own reads it as soon as it starts. When that thread cannot start, the
    // committed run is the welcome page's own, which it goes on showing;
    // nothing reads the committed run before the next step commits again.
    if (filled != nullptr) g_committedRun = *filled;
    if (edge->opening == Opening::ThreadFirst && !StartPageThread(edge->next)) return false;
    if (edge->opening == Opening::ShownAgain) {
        RECT rect = {};
        GetWindowRect(window, &rect);
        PostMessageW(g_welcomeWindow, WM_SHOWWINDOW, SHOW_AT_POSITION, PackShowPosition(rect.left, rect.top));
    }
    if (step == FlowStep::Cancel) BroadcastToSubscribers(-100);
    StartFade(window, fade, edge->fadeOut, edge->periodMs);
    if (edge->opening == Opening::ModalAfter) RunModalPage(edge->next);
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
        case FadeOutEnd::Stay:
            break;
        case FadeOutEnd::LaunchAndEnd:
            // Hidden by now: the product starts only after the panel went.
            if (Manifest.LaunchAfterInstall != 0) LaunchInstalledProgram(g_committedRun.installDir);
            [[fallthrough]];
        case FadeOutEnd::EndProcess:
            EndWizardProcess(0);
    }
    if (edge->opening == Opening::ModalAtFadeEnd) RunModalPage(edge->next);
}
