// Driving the real installer's wizard from another process, the way an outside
// program can: its windows found by their marks (the welcome page's main mark,
// the message dialog's mark), clicks sent as the controls' own notification
// (WM_LBUTTONUP, wParam 0, lParam = control id) or as real mouse input, and
// progress received through the subscription messages.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/window_base.h"

// How long the wizard tests wait (milliseconds, before WaitCeiling):
inline constexpr DWORD kStartMs = 30000;     // the welcome page or a dialog shows up
inline constexpr DWORD kDialogMs = 10000;    // a page or dialog answers
inline constexpr DWORD kInstallMs = 180000;  // express install to the end of the process
inline constexpr DWORD kEndMs = 15000;       // a fade-out to the end of the process
// The main pages' size in pixels.
inline constexpr int kPageWidth = 550, kPageHeight = 400;

inline constexpr wchar_t kMainWindowMark[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";
inline constexpr wchar_t kDialogMark[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";
inline constexpr UINT kMsgSubscribe = 0x2BD8;
inline constexpr UINT kMsgUnsubscribe = 0x2BD9;
inline constexpr UINT kMsgProgress = 0x2BDA;

// The built installer started without arguments (the wizard), or with
// `arguments`. Ended by force when the object goes and it still runs.
class RunningInstaller {
public:
    explicit RunningInstaller(const std::wstring& arguments = L"", const std::wstring& program = L"");
    ~RunningInstaller();
    RunningInstaller(const RunningInstaller&) = delete;
    RunningInstaller& operator=(const RunningInstaller&) = delete;

    bool started() const { return process_ != nullptr; }
    // Why CreateProcessW refused, when nothing started.
    DWORD startError() const { return startError_; }
    DWORD id() const { return id_; }
    HANDLE process() const { return process_; }
    bool Running() const;
    // Pumps this thread's messages while waiting; the exit code, or -1 when
    // the process still runs after timeoutMs.
    int WaitForExit(DWORD timeoutMs);

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
    DWORD startError_ = ERROR_SUCCESS;
};

// A top-level window of process `id` marked with `mark` (the property's value
// is the window's own handle); waits up to timeoutMs, pumping messages.
HWND WaitForMarkedWindow(DWORD id, const wchar_t* mark, DWORD timeoutMs);
// A visible top-level window of process `id` of width x height pixels, other
// than `except`; waits up to timeoutMs.
HWND WaitForWindowOfSize(DWORD id, int width, int height, DWORD timeoutMs, HWND except = nullptr);
bool FindWindowOfSize(DWORD id, int width, int height, HWND except = nullptr);

// Waits until `page` shows at full opacity and stays so for a few periods of
// its fade timer: its fade-in has ended (the last tick sets 255 and stops the
// timer). A page shown again may show at 255 from an earlier fade for a
// period or so, until its new fade-in's first tick sets 0.
bool WaitForFadedIn(HWND page, DWORD timeoutMs);
// Waits until `window` is gone.
bool WaitForGone(HWND window, DWORD timeoutMs);
// A window's text (at most 299 units), asked of the window itself: an edit
// box in another process keeps its typed text to itself. Empty when it does
// not answer within 5 s.
std::wstring TextOf(HWND window);

// A round trip through the message queue of a dialog's thread (the pages
// and the installer's dialogs are all dialogs): a posted DM_SETDEFID with an
// id no control has, waited for through DM_GETDEFID, then the default id put
// back. True when the marker came back: every message posted to that thread
// before has then been handled (posted messages are handled in order;
// messages those handlers post come later).
bool RoundTrip(HWND dialog, DWORD timeoutMs);
// A page left as it was after a step that must change nothing: a round trip
// through its queue, then shown at full opacity for a few fade periods (a
// fade-out started by that step would have lowered it).
bool WaitForPageAtRest(HWND page, DWORD timeoutMs);

// The cancel confirmation's size (the message dialog's too).
inline constexpr int kConfirmationWidth = 300, kConfirmationHeight = 150;
// The close button (2002) of a page (welcome or options) pressed: the cancel
// confirmation it shows, or null.
HWND AskToCancel(DWORD processId, HWND page, DWORD timeoutMs);
// A round trip through the message queue of a page (welcome or options) that
// leaves it as it was: its close button (2002) asks to cancel, and the
// confirmation's "continue" (1) is pressed. True when the confirmation showed
// and went: the page has then handled everything posted to it before.
bool AskToCancelAndContinue(DWORD processId, HWND page, DWORD timeoutMs);

// One open page (welcome or options) shared by the cases of a table that
// each leave the page as they found it, so that the table starts one
// installer instead of one per case.
struct SharedPage {
    std::unique_ptr<RunningInstaller> installer;
    HWND page = nullptr;
    std::wstring key;  // what the page was opened with (its folder, say)

    // The page, when its installer still runs, no dialog of it is open, the
    // page is at rest and it was opened with `wanted`; null otherwise (the
    // case then opens a new one, after Close).
    HWND Reusable(const std::wstring& wanted, DWORD timeoutMs);
    // Takes over a page a case has opened with `openedKey`; answers it.
    HWND Adopt(std::unique_ptr<RunningInstaller> opened, HWND openedPage, const std::wstring& openedKey);
    // Cancels through the page's close button and the confirmation's cancel:
    // the installer's exit code, -1 when it did not end, 0 when none was
    // open. Nothing is open afterwards (an installer that did not end is
    // ended).
    int Close(DWORD timeoutMs);
};

// The message dialog's text (its static control, id 1001).
std::wstring MessageDialogText(HWND dialog);
// A control of a page by class and window name.
HWND FindControl(HWND page, const wchar_t* className, const wchar_t* name);

// The click notification of control `id`, posted to its page or dialog.
void Click(HWND window, int id);
// A real left click (SendInput) in the middle of `control`.
void MouseClick(HWND control);

// A message-only window in this process that records MSG_PROGRESS values.
class ProgressSubscriber : public Window {
public:
    ProgressSubscriber();
    ~ProgressSubscriber();
    // Sends MSG_SUBSCRIBE with this window to `page`.
    void SubscribeTo(HWND page) const;
    std::vector<int> values;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// The Uninstall key of the product (32-bit view), whose "InstallLocation" the
// welcome page takes as the install folder: the tests point it at their own
// folder.
std::wstring ProductUninstallKey();
void PlantInstallLocation(const std::wstring& folder);
