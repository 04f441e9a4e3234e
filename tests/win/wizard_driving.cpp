/*
 * Starts the installer under test and drives its wizard from outside. It finds the installer's
 * top-level windows by a window property or by visible size, posts clicks or real mouse input, and
 * reads texts. RunningInstaller owns the process handle, and every wait goes through PumpUntil so
 * this thread keeps handling its own messages. RoundTrip and WaitForFadedIn together tell when a
 * page has handled everything posted to it and is no longer fading. SharedPage builds on them to
 * keep one installer open across cases and close it through the cancel confirmation, while
 * ProgressSubscriber collects progress values sent to its message-only window.
 */
#include "tests/win/wizard_driving.h"

#include "engine/install_dir_win.h"
#include "engine/install_manifest.h"
#include "tests/win/install_inspection.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"

RunningInstaller::RunningInstaller(const std::wstring& arguments, const std::wstring& program) {
    const std::wstring path = program.empty() ? InstallerPath() : program;
    // The path is quoted so spaces in it survive, and a space plus the arguments is added only
    // when there are arguments.
    StartedProgram started = StartTestProgram(Quoted(path) + (arguments.empty() ? L"" : L" " + arguments), L"", path);
    // The handle is taken out of the StartedProgram; from here this object closes it in the
    // destructor.
    process_ = started.process.release();
    id_ = started.id;
    startError_ = started.error;
}

RunningInstaller::~RunningInstaller() {
    if (process_ == nullptr) return;
    if (Running()) {
        // The wait lets the forced end finish before the handle is closed; exit code 99 is what
        // WaitForExit would then read.
        TerminateProcess(process_, 99);
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool RunningInstaller::Running() const {
    // A zero-timeout wait answers WAIT_TIMEOUT only while the process object is unsignaled, that
    // is, while it still runs.
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

int RunningInstaller::WaitForExit(DWORD timeoutMs) {
    if (!PumpUntil([&] { return !Running(); }, timeoutMs)) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

namespace {

// With `mark` set the match is by property; with `mark` null it is by visible size. `except` is
// skipped, and `found` stays null until a window matches.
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
    // Returning TRUE lets EnumWindows go on to the next top-level window.
    if (owner != search->id || window == search->except) return TRUE;
    if (search->mark != nullptr) {
        // The property must hold the window's own handle; a property with any other value does not
        // count.
        if (static_cast<HWND>(GetPropW(window, search->mark)) != window) return TRUE;
    } else {
        RECT rect = {};
        // The size is the whole window rectangle, frame included: a 300 x 150 match needs right -
        // left == 300 and bottom - top == 150.
        if (!IsWindowVisible(window) || !GetWindowRect(window, &rect) || rect.right - rect.left != search->width ||
            rect.bottom - rect.top != search->height) {
            return TRUE;
        }
    }
    search->found = window;
    // FALSE stops the enumeration at the first match.
    return FALSE;
}

// Taken by value, so each lookup starts from the `found` it was given (null).
HWND FindNow(Search search) {
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

HWND WaitForMarkedWindow(DWORD id, const wchar_t* mark, DWORD timeoutMs) {
    HWND found = nullptr;
    // The assignment inside the predicate keeps the last lookup, so on a timeout `found` is null.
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

bool WaitForFadedIn(HWND page, DWORD timeoutMs) {
    // The fade timers ask for 1 ms periods; Wine's timers tick every 10 ms or
    // more. Five such periods at 255 leave no fade running.
    constexpr DWORD kSteadyMs = 50;
    DWORD opaqueSince = 0;
    bool opaque = false;
    return PumpUntil(
        [&] {
            BYTE alpha = 0;
            DWORD flags = 0;
            // Only a layered window with LWA_ALPHA set answers an alpha; any other window counts
            // as not yet opaque.
            const bool full = IsWindowVisible(page) && GetLayeredWindowAttributes(page, nullptr, &alpha, &flags) &&
                              (flags & LWA_ALPHA) != 0 && alpha == 255;
            // Any drop below 255 restarts the steady period.
            if (!full) {
                opaque = false;
                return false;
            }
            if (!opaque) {
                opaque = true;
                opaqueSince = GetTickCount();
            }
            // Unsigned subtraction stays right across a GetTickCount wrap: opaque at 1000 and
            // checked at 1060 gives 60 >= 50.
            return GetTickCount() - opaqueSince >= kSteadyMs;
        },
        timeoutMs);
}

bool WaitForGone(HWND window, DWORD timeoutMs) {
    return PumpUntil([&] { return !IsWindow(window); }, timeoutMs);
}

std::wstring TextOf(HWND window) {
    wchar_t text[300] = {};
    DWORD_PTR copied = 0;
    // WM_GETTEXT copies at most 299 characters plus the terminator; the zeroed buffer yields an
    // empty string on a timeout.
    SendMessageTimeoutW(window, WM_GETTEXT, 300, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000, &copied);
    return text;
}

namespace {

// The default button id of dialog `window` as DM_GETDEFID answers it (0 for
// none); false when the message was not answered (the window gone, or no
// answer within timeoutMs).
bool DefaultId(HWND window, DWORD timeoutMs, DWORD_PTR& answer) {
    // A zero return is a failure only when it says why.
    SetLastError(ERROR_SUCCESS);
    return SendMessageTimeoutW(window, DM_GETDEFID, 0, 0, SMTO_BLOCK, timeoutMs, &answer) != 0 ||
           GetLastError() == ERROR_SUCCESS;
}

}  // namespace

bool RoundTrip(HWND dialog, DWORD timeoutMs) {
    DWORD_PTR original = 0;
    if (!DefaultId(dialog, timeoutMs, original)) return false;
    // No control has this id: the dialog manager only stores it.
    constexpr WORD kMarker = 0x7A5A;
    if (!PostMessageW(dialog, DM_SETDEFID, kMarker, 0)) return false;
    DWORD_PTR now = 0;
    bool answered = true;
    // Stops early when the dialog stops answering; `answered` keeps that so the result can tell it
    // apart from the marker arriving.
    PumpUntil([&] { return !(answered = DefaultId(dialog, timeoutMs, now)) || LOWORD(now) == kMarker; }, timeoutMs);
    // The high word is DC_HASDEFID only when a default existed; otherwise the default is put back
    // as 0.
    const WPARAM previous = HIWORD(original) == DC_HASDEFID ? LOWORD(original) : 0;
    DWORD_PTR ignored = 0;
    // Sent, not posted, so the old default is back before this returns.
    SendMessageTimeoutW(dialog, DM_SETDEFID, previous, 0, SMTO_BLOCK, timeoutMs, &ignored);
    return answered && HIWORD(now) == DC_HASDEFID && LOWORD(now) == kMarker;
}

bool WaitForPageAtRest(HWND page, DWORD timeoutMs) {
    // The round trip comes first, so a fade-out started by an earlier posted message has begun
    // before opacity is watched.
    return RoundTrip(page, timeoutMs) && WaitForFadedIn(page, timeoutMs);
}

HWND AskToCancel(DWORD processId, HWND page, DWORD timeoutMs) {
    Click(page, 2002);
    return WaitForWindowOfSize(processId, kConfirmationWidth, kConfirmationHeight, timeoutMs);
}

bool AskToCancelAndContinue(DWORD processId, HWND page, DWORD timeoutMs) {
    const HWND confirmation = AskToCancel(processId, page, timeoutMs);
    if (confirmation == nullptr) return false;
    Click(confirmation, 1);
    return WaitForGone(confirmation, timeoutMs);
}

HWND SharedPage::Reusable(const std::wstring& wanted, DWORD timeoutMs) {
    if (installer == nullptr || !installer->Running() || wanted != key || !IsWindow(page)) return nullptr;
    // An open marked dialog or a confirmation-sized window of the installer makes the page
    // unusable for a new case.
    if (FindNow({installer->id(), kDialogMark, 0, 0, nullptr, nullptr}) != nullptr ||
        FindNow({installer->id(), nullptr, kConfirmationWidth, kConfirmationHeight, nullptr, nullptr}) != nullptr) {
        return nullptr;
    }
    return WaitForPageAtRest(page, timeoutMs) ? page : nullptr;
}

HWND SharedPage::Adopt(std::unique_ptr<RunningInstaller> opened, HWND openedPage, const std::wstring& openedKey) {
    // Moving in destroys any installer held before, which ends it by force if it still runs.
    installer = std::move(opened);
    page = openedPage;
    key = openedKey;
    return page;
}

int SharedPage::Close(DWORD timeoutMs) {
    if (installer == nullptr) return 0;
    int code = -1;
    if (installer->Running() && IsWindow(page)) {
        if (const HWND confirmation = AskToCancel(installer->id(), page, timeoutMs)) {
            // Control 2 is the confirmation's cancel, which ends the installer.
            Click(confirmation, 2);
            code = installer->WaitForExit(timeoutMs);
        }
    }
    // Destroying the installer ends it by force when WaitForExit timed out.
    installer.reset();
    page = nullptr;
    key.clear();
    return code;
}

std::wstring MessageDialogText(HWND dialog) {
    wchar_t text[512] = {};
    DWORD_PTR copied = 0;
    // Control 1001 is the dialog's static text; at most 511 characters come back.
    SendMessageTimeoutW(GetDlgItem(dialog, 1001), WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 5000,
                        &copied);
    return text;
}

HWND FindControl(HWND page, const wchar_t* className, const wchar_t* name) {
    return FindWindowExW(page, nullptr, className, name);
}

// Posted, so this returns before the click is handled; RoundTrip tells when it has been.
void Click(HWND window, int id) { PostMessageW(window, WM_LBUTTONUP, 0, id); }

void MouseClick(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    // The centre in screen coordinates, where the pointer is moved before pressing.
    const int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    MovePointerTo(x, y);
    // The pumps between move, press and release keep this thread answering and space the input
    // events apart.
    PumpMessages(100);
    PressLeft();
    PumpMessages(50);
    ReleaseLeft();
    PumpMessages(50);
}

ProgressSubscriber::ProgressSubscriber() {
    // HWND_MESSAGE as parent makes it message-only, so the window searches above, which go through
    // EnumWindows, never see it.
    CreateWindowOfClass(L"KavrinTestSubscriber", 0, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, 0);
}

ProgressSubscriber::~ProgressSubscriber() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void ProgressSubscriber::SubscribeTo(HWND page) const {
    DWORD_PTR answer = 0;
    // The subscriber's own handle travels in wParam.
    SendMessageTimeoutW(page, kMsgSubscribe, reinterpret_cast<WPARAM>(hwnd_), 0, SMTO_BLOCK, 5000, &answer);
}

bool ProgressSubscriber::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != kMsgProgress) return false;
    // Going through INT_PTR keeps a negative value negative when it is narrowed to int.
    values.push_back(static_cast<int>(static_cast<INT_PTR>(wParam)));
    result = 0;
    return true;
}

// The key name is the prefix followed by the product's display name as converted by From936.
std::wstring ProductUninstallKey() { return kUninstallKeyPrefix + From936(Manifest.ProductDisplayName); }

void PlantInstallLocation(const std::wstring& folder) {
    SetMachineString(ProductUninstallKey(), L"InstallLocation", folder);
}
