// Driving the real installer's wizard from another process, the way an outside
// program can: its windows found by their marks (the welcome page's main mark,
// the message dialog's mark), clicks sent as the controls' own notification
// (WM_LBUTTONUP, wParam 0, lParam = control id) or as real mouse input, and
// progress received through the subscription messages.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/window_base.h"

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
    DWORD id() const { return id_; }
    HANDLE process() const { return process_; }
    bool Running() const;
    // Pumps this thread's messages while waiting; the exit code, or -1 when
    // the process still runs after timeoutMs.
    int WaitForExit(DWORD timeoutMs);

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// A top-level window of process `id` marked with `mark` (the property's value
// is the window's own handle); waits up to timeoutMs, pumping messages.
HWND WaitForMarkedWindow(DWORD id, const wchar_t* mark, DWORD timeoutMs);
// A visible top-level window of process `id` of width x height pixels, other
// than `except`; waits up to timeoutMs.
HWND WaitForWindowOfSize(DWORD id, int width, int height, DWORD timeoutMs, HWND except = nullptr);
bool FindWindowOfSize(DWORD id, int width, int height, HWND except = nullptr);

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
