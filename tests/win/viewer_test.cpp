// The agreement viewer's behaviour on real windows under Wine, with its web
// view replaced by a scripted document (Wine here has no HTML engine, so the
// system browser never completes a page): the three looks, the host's
// "about:blank", the browser's error pages and the refresh link, the approval
// mark appearing late, the empty address, the close button's confirmation
// and dragging the page by the viewer.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/com_ptr.h"
#include "tests/win/scripted_web_view.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"
#include "wizard/agreement_viewer.h"

namespace {

const wchar_t kLoadingText[] = L"正在加载页面，请稍等。。。";
const wchar_t kErrorText1[] = L"网络不给力，页面无法显示。";
const wchar_t kErrorText2[] = L"或稍后再试";

// The welcome page's stand-in: records what the viewer posts to its parent
// (and swallows the drag request, which would start a move loop).
class RecordingParent : public Window {
public:
    RecordingParent() {
        CreateWindowOfClass(L"KavrinViewerTestParent", 0, L"parent", WS_POPUP | WS_VISIBLE, 100, 80, 450, 300, nullptr,
                            0);
    }
    ~RecordingParent() {
        if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    }
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Posted> posted;
    int Count(UINT message) const {
        int n = 0;
        for (const Posted& p : posted) n += p.message == message;
        return n;
    }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message != MSG_VERIFIED && message != MSG_QUIT_NOW && message != WM_NCLBUTTONDOWN) return false;
        posted.push_back({message, wParam, lParam});
        result = 0;
        return true;
    }
};

bool Shown(HWND window) { return window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// The viewer's looks as the user sees them: which of its parts are shown.
struct Looks {
    bool loading, page, error1, error2, refresh, errorPicture;
    bool operator==(const Looks& o) const {
        return loading == o.loading && page == o.page && error1 == o.error1 && error2 == o.error2 &&
               refresh == o.refresh && errorPicture == o.errorPicture;
    }
};
std::ostream& operator<<(std::ostream& out, const Looks& l) {
    return out << "loading " << l.loading << ", page " << l.page << ", error texts " << l.error1 << l.error2
               << ", refresh " << l.refresh << ", error picture " << l.errorPicture;
}
constexpr Looks kLoading = {true, false, false, false, false, false};
constexpr Looks kPageShown = {false, true, false, false, false, false};
constexpr Looks kError = {false, false, true, true, true, true};

// The error picture: the 69 x 90 picture control (the title icon is 20 x 20).
HWND ErrorPicture(HWND viewer) {
    for (HWND child = FindWindowExW(viewer, nullptr, L"CAlphaImage", nullptr); child != nullptr;
         child = FindWindowExW(viewer, child, L"CAlphaImage", nullptr)) {
        RECT rect = {};
        GetWindowRect(child, &rect);
        if (rect.right - rect.left == 69) return child;
    }
    return nullptr;
}

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(parent_.hwnd(), nullptr);
        viewer_ = dialog_.Create(parent_.hwnd());
        ASSERT_NE(viewer_, nullptr);
        ShowWindow(viewer_, SW_SHOW);
        PumpMessages(100);
    }
    void TearDown() override {
        if (IsWindow(viewer_)) DestroyWindow(viewer_);
    }
    Looks Now() const {
        return {Shown(FindControl(viewer_, L"CMyStaticCtrl", kLoadingText)),
                Shown(view_.window()),
                Shown(FindControl(viewer_, L"CMyStaticCtrl", kErrorText1)),
                Shown(FindControl(viewer_, L"CMyStaticCtrl", kErrorText2)),
                Shown(FindControl(viewer_, L"CMyNormalTextButton", L"protocol")),
                Shown(ErrorPicture(viewer_))};
    }

    ComScope com_;
    RecordingParent parent_;
    ScriptedView view_;
    VertifyDlg dialog_{&view_};
    HWND viewer_ = nullptr;
};

TEST_F(ViewerTest, OpensLoadingTheAgreementAddressUnderItsTitle) {
    RECT rect = {};
    GetWindowRect(viewer_, &rect);
    EXPECT_EQ(rect.right - rect.left, 450);
    EXPECT_EQ(rect.bottom - rect.top, 300);
    EXPECT_EQ(GetParent(viewer_), parent_.hwnd());
    EXPECT_EQ(Now(), kLoading);

    // The shipped manifest's address, empty, navigated to once.
    ASSERT_EQ(view_.navigations.size(), 1u);
    EXPECT_EQ(view_.navigations[0], L"");

    // The web view under the title bar, hidden, with the browser's id.
    ASSERT_NE(view_.window(), nullptr);
    EXPECT_EQ(GetParent(view_.window()), viewer_);
    EXPECT_EQ(GetDlgCtrlID(view_.window()), 5001);
    GetWindowRect(view_.window(), &rect);
    MapWindowPoints(nullptr, viewer_, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 34);
    EXPECT_EQ(rect.right, 450);
    EXPECT_EQ(rect.bottom, 300);

    // The window title in the window text and in the title line.
    wchar_t text[64] = {};
    GetWindowTextW(viewer_, text, 64);
    EXPECT_STREQ(text, L"kavrin_AMD");
    EXPECT_TRUE(Shown(FindControl(viewer_, L"CMyStaticCtrl", L"kavrin_AMD")));
    EXPECT_TRUE(Shown(FindControl(viewer_, L"CPngButton", L"closeButton")));

    // Light grey wherever no control stands.
    WindowDc dc(viewer_);
    EXPECT_TRUE(Near(PixelOf(dc.get(), 60, 120), Rgb{237, 237, 237}, 0)) << PixelOf(dc.get(), 60, 120);
}

struct DocumentStep {
    const char* what;
    const wchar_t* url;   // null: click the refresh link instead
    const wchar_t* body;  // null: the body cannot be read
    Looks after;
    size_t navigations;  // in total, after the step
};

TEST_F(ViewerTest, FollowsTheCompletedDocumentsAndTheRefreshLink) {
    const DocumentStep steps[] = {
        {"the host's first page", L"about:blank", L"<p>blank</p>", kLoading, 1},
        {"the first page, even an error text", L"about:blank", L"无法找到该网页", kLoading, 1},
        {"a page whose body cannot be read", L"http://agreement.example/", nullptr, kLoading, 1},
        {"the browser's page-not-found page", L"res://ieframe.dll/http_404.htm", L"<h2>无法找到该网页</h2>", kError, 1},
        {"refresh", nullptr, nullptr, kLoading, 2},
        {"the browser's cannot-show page", L"res://ieframe.dll/dnserror.htm", L"此程序无法显示网页", kError, 2},
        {"refresh again", nullptr, nullptr, kLoading, 3},
        {"the agreement page", L"http://agreement.example/", L"<p>协议</p>", kPageShown, 3},
        {"its first page again changes nothing", L"about:blank", L"", kPageShown, 3},
    };
    for (const DocumentStep& step : steps) {
        if (step.url != nullptr) {
            view_.Complete(step.url, step.body);
        } else {
            const HWND refresh = FindControl(viewer_, L"CMyNormalTextButton", L"protocol");
            ASSERT_TRUE(Shown(refresh)) << step.what;
            MouseClick(refresh);  // the link's own click notification
        }
        PumpMessages(50);
        EXPECT_EQ(Now(), step.after) << step.what;
        EXPECT_EQ(view_.navigations.size(), step.navigations) << step.what;
        EXPECT_EQ(view_.navigations.back(), L"") << step.what;
    }
    EXPECT_EQ(parent_.Count(MSG_VERIFIED), 0);
}

TEST_F(ViewerTest, FindsAnApprovalMarkAppearingLateWithinASecondAndStopsLooking) {
    view_.Complete(L"http://agreement.example/", L"<p>协议</p>");
    PumpMessages(1300);
    ASSERT_FALSE(view_.lookups.empty()) << "no check in the first second";
    EXPECT_EQ(view_.lookups[0], L"verifysuccess");
    EXPECT_EQ(parent_.Count(MSG_VERIFIED), 0);

    view_.approved = true;
    const DWORD markedAt = GetTickCount();
    ASSERT_TRUE(PumpUntil([&] { return parent_.Count(MSG_VERIFIED) > 0; }, 3000));
    // The check's 1 s timer, and Wine's margin for the round trip.
    EXPECT_LE(GetTickCount() - markedAt, 1000u + WaitCeiling(500));
    EXPECT_EQ(Now(), kPageShown);
    const size_t lookups = view_.lookups.size();

    PumpMessages(2500);
    EXPECT_EQ(view_.lookups.size(), lookups) << "checks after the approval";
    ASSERT_EQ(parent_.Count(MSG_VERIFIED), 1);
    EXPECT_EQ(parent_.posted[0].wParam, 0u);
    EXPECT_EQ(parent_.posted[0].lParam, 0);
}

TEST_F(ViewerTest, AnApprovalDuringLoadingShowsThePage) {
    view_.approved = true;
    ASSERT_TRUE(PumpUntil([&] { return parent_.Count(MSG_VERIFIED) > 0; }, 3000));
    EXPECT_EQ(Now(), kPageShown);
}

TEST_F(ViewerTest, AnEmptyAddressKeepsCheckingEverySecondAndNeverApproves) {
    ShowWindow(viewer_, SW_HIDE);  // as in the full layout
    const DWORD start = GetTickCount();
    PumpMessages(3600);
    const size_t lookups = view_.lookups.size();
    EXPECT_GE(lookups, 3u);
    EXPECT_LE(lookups, (GetTickCount() - start) / 1000 + 1);
    EXPECT_EQ(parent_.Count(MSG_VERIFIED), 0);
    EXPECT_EQ(Now(), kLoading);
}

// Answers the cancel confirmation (the 300 x 150 dialog of this process) with
// button `answer`, from a thread of its own while the viewer's modal loop
// runs; true once it did.
class ConfirmationAnswer {
public:
    explicit ConfirmationAnswer(int answer)
        : thread_([this, answer] {
              for (int i = 0; i < 100 && !answered_; ++i) {
                  const HWND dialog = WaitForWindowOfSize(GetCurrentProcessId(), 300, 150, 100);
                  if (dialog == nullptr) continue;
                  Sleep(200);
                  PostMessageW(dialog, WM_LBUTTONUP, 0, answer);
                  answered_ = true;
              }
          }) {}
    ~ConfirmationAnswer() { thread_.join(); }
    bool answered() const { return answered_; }

private:
    std::atomic<bool> answered_{false};
    std::thread thread_;
};

struct CloseCase {
    const char* what;
    UINT message;  // how the close is asked for
    int answer;    // 1 continue, 2 cancel
    int quitNow;   // MSG_QUIT_NOW posted to the parent
};

TEST_F(ViewerTest, TheCloseButtonAsksFirst) {
    // A confirmed WM_CLOSE ends the process, so only its "continue" is shown
    // here; the installer's end-to-end test cancels through the button.
    const CloseCase cases[] = {
        {"close button, continue", WM_LBUTTONUP, 1, 0},
        {"close request, continue", WM_CLOSE, 1, 0},
        {"close button, cancel", WM_LBUTTONUP, 2, 1},
    };
    for (const CloseCase& c : cases) {
        parent_.posted.clear();
        {
            ConfirmationAnswer answer(c.answer);
            if (c.message == WM_CLOSE) {
                SendMessageW(viewer_, WM_CLOSE, 0, 0);
            } else {
                SendMessageW(viewer_, WM_LBUTTONUP, 0, VertifyDlg::kCloseId);
            }
            PumpMessages(100);
            EXPECT_TRUE(answer.answered()) << c.what;
        }
        EXPECT_EQ(parent_.Count(MSG_QUIT_NOW), c.quitNow) << c.what;
        EXPECT_TRUE(IsWindow(viewer_) && Shown(viewer_)) << c.what;
        EXPECT_EQ(Now(), kLoading) << c.what;
    }
}

TEST_F(ViewerTest, APressOnTheViewerDragsItsPage) {
    SendMessageW(viewer_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 120));
    PumpMessages(100);
    ASSERT_EQ(parent_.posted.size(), 1u);
    EXPECT_EQ(parent_.posted[0].message, static_cast<UINT>(WM_NCLBUTTONDOWN));
    EXPECT_EQ(parent_.posted[0].wParam, static_cast<WPARAM>(HTCAPTION));
    EXPECT_EQ(parent_.posted[0].lParam, MAKELPARAM(60, 120));
}

// The messages of the page's window that reached it.
std::vector<UINT> g_pageMessages;
WNDPROC g_pageProcedure = nullptr;
LRESULT CALLBACK RecordPageMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    g_pageMessages.push_back(message);
    return CallWindowProcW(g_pageProcedure, window, message, wParam, lParam);
}

// The right button and the menu keys never reach the browser's windows (no
// context menu in the elevated process); other input does. And the browser
// may load nothing but the page's origin: the shipped manifest names no
// page, so only the browser's own pages are let through.
TEST_F(ViewerTest, KeepsTheBrowserFromItsContextMenuAndFromOtherAddresses) {
    const HWND page = view_.window();
    g_pageProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordPageMessage)));
    const UINT sent[] = {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU, WM_KEYDOWN, WM_MOUSEMOVE};
    const WPARAM keys[] = {MK_RBUTTON, 0, 0, VK_APPS, 0};
    for (size_t i = 0; i < 5; ++i) {
        MSG message = {page, sent[i], keys[i], 0, GetTickCount(), {}};
        if (!dialog_.PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    SetWindowLongPtrW(page, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProcedure));
    EXPECT_EQ(std::count(g_pageMessages.begin(), g_pageMessages.end(), WM_MOUSEMOVE), 1);
    for (UINT taken : {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU, WM_KEYDOWN}) {
        EXPECT_EQ(std::count(g_pageMessages.begin(), g_pageMessages.end(), taken), 0) << taken;
    }

    EXPECT_TRUE(view_.Asks(L"about:blank"));
    EXPECT_TRUE(view_.Asks(L"res://ieframe.dll/dnserror.htm"));
    EXPECT_FALSE(view_.Asks(L"https://agreement.example/"));
    EXPECT_FALSE(view_.Asks(L"file:///C:/windows/win.ini"));
}

// A page the browser refused to go to (a link or a server's redirect to
// another host) leaves nothing loading: the error look with its refresh
// link, which goes back to the agreement page.
TEST_F(ViewerTest, ARefusedPageShowsTheErrorLookWithItsRefreshLink) {
    ASSERT_EQ(Now(), kLoading);
    view_.Refuse();
    PumpMessages(50);
    EXPECT_EQ(Now(), kError);
    MouseClick(FindControl(viewer_, L"CMyNormalTextButton", L"protocol"));
    PumpMessages(50);
    EXPECT_EQ(Now(), kLoading);
    ASSERT_EQ(view_.navigations.size(), 2u);
    EXPECT_EQ(view_.navigations.back(), L"");
    // Also once the page was shown.
    view_.Complete(L"about:blank", L"");
    view_.Refuse();
    PumpMessages(50);
    EXPECT_EQ(Now(), kError);
    EXPECT_EQ(parent_.Count(MSG_VERIFIED), 0);
}

// The browser's questions about active content: the shipped manifest names
// no page, so no document runs scripts; ActiveX, Java, behaviours and file
// downloads are refused to any; other actions are the zone's.
TEST_F(ViewerTest, AnswersTheBrowsersQuestionsAboutActiveContent) {
    EXPECT_EQ(view_.Policy(L"https://agreement.example/", 0x1400), UrlPolicy::Disallow);  // URLACTION_SCRIPT_RUN
    EXPECT_EQ(view_.Policy(L"about:blank", 0x1400), UrlPolicy::Disallow);
    EXPECT_EQ(view_.Policy(L"https://agreement.example/", 0x1200), UrlPolicy::Disallow);  // URLACTION_ACTIVEX_RUN
    EXPECT_EQ(view_.Policy(L"https://agreement.example/", 0x1C00), UrlPolicy::Disallow);  // URLACTION_JAVA_PERMISSIONS
    EXPECT_EQ(view_.Policy(L"https://agreement.example/", 0x2000), UrlPolicy::Disallow);  // URLACTION_BEHAVIOR_RUN
    EXPECT_EQ(view_.Policy(L"https://agreement.example/", 0x1803),
              UrlPolicy::Disallow);  // URLACTION_SHELL_FILE_DOWNLOAD
    EXPECT_EQ(view_.Policy(L"https://agreement.example/", 0x1601), UrlPolicy::Default);  // URLACTION_HTML_SUBMIT_FORMS
}

}  // namespace
