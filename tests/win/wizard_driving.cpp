#include "tests/win/wizard_driving.h"

#include "engine/install_dir_win.h"
#include "engine/install_manifest.h"
#include "tests/win/install_inspection.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"

RunningInstaller::RunningInstaller(const std::wstring& arguments, const std::wstring& program) {
    const std::wstring path = program.empty() ? InstallerPath() : program;
    StartedProgram started = StartTestProgram(Quoted(path) + (arguments.empty() ? L"" : L" " + arguments), L"", path);
    process_ = started.process.release();
    id_ = started.id;
}

RunningInstaller::~RunningInstaller() {
    if (process_ == nullptr) return;
    if (Running()) {
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool RunningInstaller::Running() const {
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

int RunningInstaller::WaitForExit(DWORD timeoutMs) {
    if (!PumpUntil([&] { return !Running(); }, timeoutMs)) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

namespace {

struct Search {
    DWORD id;
    const wchar_t* mark;
    int width, height;
    HWND except;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->id || window == search->except) return TRUE;
    if (search->mark != nullptr) {
        if (static_cast<HWND>(GetPropW(window, search->mark)) != window) return TRUE;
    } else {
        RECT rect = {};
        if (!IsWindowVisible(window) || !GetWindowRect(window, &rect) || rect.right - rect.left != search->width ||
            rect.bottom - rect.top != search->height) {
            return TRUE;
        }
    }
    search->found = window;
    return FALSE;
}

HWND FindNow(Search search) {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

HWND WaitForMarkedWindow(DWORD id, const wchar_t* mark, DWORD timeoutMs) {
    HWND found = nullptr;
    PumpUntil([&] { return (found = FindNow({id, mark, 0, 0, nullptr, nullptr})) != nullptr; }, timeoutMs);
    return found;
}

bool FindWindowOfSize(DWORD id, int width, int height, HWND except) {
    return FindNow({id, nullptr, width, height, except, nullptr}) != nullptr;
}

HWND WaitForWindowOfSize(DWORD id, int width, int height, DWORD timeoutMs, HWND except) {
    HWND found = nullptr;
    PumpUntil([&] { return (found = FindNow({id, nullptr, width, height, except, nullptr})) != nullptr; }, timeoutMs);
    return found;
}

std::wstring MessageDialogText(HWND dialog) {
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(GetDlgItem(dialog, 1001), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        &copied);
    return text;
}

HWND FindControl(HWND page, const wchar_t* className, const wchar_t* name) {
    return FindWindowExW(page, nullptr, className, name);
}

void Click(HWND window, int id) { PostMessageW(window, WM_LBUTTONUP, 0, id); }

void MouseClick(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    MovePointerTo(x, y);
    PumpMessages(100);
    PressLeft();
    PumpMessages(50);
    ReleaseLeft();
    PumpMessages(50);
}

ProgressSubscriber::ProgressSubscriber() {
    CreateWindowOfClass(L"KavrinTestSubscriber", 0, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0);
}

ProgressSubscriber::~ProgressSubscriber() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void ProgressSubscriber::SubscribeTo(HWND page) const {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(page, kMsgSubscribe, reinterpret_cast<WPARAM>(hwnd_), 0, SMTO_BLOCK, 5000, &answer);
}

bool ProgressSubscriber::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != kMsgProgress) return false;
    values.push_back(static_cast<int>(static_cast<INT_PTR>(wParam)));
    result = 0;
    return true;
}

std::wstring ProductUninstallKey() { return kUninstallKeyPrefix + From936(Manifest.ProductDisplayName); }

void PlantInstallLocation(const std::wstring& folder) {
    SetMachineString(ProductUninstallKey(), L"InstallLocation", folder);
}
