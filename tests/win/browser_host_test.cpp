// The web view on the system's WebBrowser control, for real, under Wine:
// created through COM inside its "AtlAxWin90" host window, navigated, asked
// for the approval mark, and closed with every reference given back. Wine
// here runs without an HTML engine, so no page ever completes: the host must
// fail cleanly, and the viewer built on it must keep its loading notice.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/browser_host.h"
#include "platform/com_ptr.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/wizard_driving.h"
#include "wizard/agreement_viewer.h"

namespace {

// An address on this machine where nothing listens: nothing leaves it.
const wchar_t kUnreachablePage[] = L"http://127.0.0.1:9/agreement.html";

class RecordingEvents final : public WebViewEvents {
public:
    void OnDocumentComplete(const wchar_t* url, const WebDocument& document) override {
        OwnedBstr html;
        urls.push_back(url);
        readable += document.BodyInnerHtml(html);
    }
    bool MayNavigate(const wchar_t* url) override {
        asked.push_back(url);
        return true;
    }
    std::vector<std::wstring> asked;
    std::vector<std::wstring> urls;
    int readable = 0;
};

class Parent : public Window {
public:
    Parent() {
        CreateWindowOfClass(L"KavrinBrowserTestParent", 0, L"parent", WS_POPUP | WS_VISIBLE, 120, 90, 450, 300, nullptr,
                            0);
    }
    ~Parent() {
        if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    }
    int verified = 0;

protected:
    bool OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (message != MSG_VERIFIED) return false;
        ++verified;
        result = 0;
        return true;
    }
};

TEST(BrowserHost, HostsTheControlInItsWindowAndGivesEveryReferenceBack) {
    ComScope com;
    Parent parent;
    RecordingEvents events;
    BrowserHost host;
    ASSERT_TRUE(host.Create(parent.hwnd(), RECT{0, 34, 450, 300}, 5001, &events))
        << "the WebBrowser control could not be made and activated in place";

    // The host window: class, text, id, place, hidden.
    const HWND window = host.window();
    ASSERT_NE(window, nullptr);
    wchar_t text[64] = {};
    GetClassNameW(window, text, 64);
    EXPECT_STREQ(text, L"AtlAxWin90");
    GetWindowTextW(window, text, 64);
    EXPECT_STREQ(text, L"about:blank");
    EXPECT_EQ(GetParent(window), parent.hwnd());
    EXPECT_EQ(GetDlgCtrlID(window), 5001);
    EXPECT_FALSE(IsWindowVisible(window));
    RECT rect = {};
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 450);
    EXPECT_EQ(rect.bottom - rect.top, 266);
    // The control activated in place: its own window lives in ours.
    EXPECT_NE(GetWindow(window, GW_CHILD), nullptr);
    // While it lives it holds on to our site objects.
    EXPECT_GT(host.SiteReferences(), 0u);

    // Navigation is accepted or refused, but nothing completes without an
    // HTML engine, and nothing is approved.
    host.Navigate(kUnreachablePage);
    PumpMessages(2000);
    EXPECT_FALSE(host.HasElementById(L"verifysuccess"));
    EXPECT_EQ(events.readable, 0);

    host.Close();
    EXPECT_EQ(host.SiteReferences(), 0u) << "the control kept references to the host's objects";
    EXPECT_EQ(host.BrowserReferencesAfterClose(), 0u) << "the control outlived the host's last release";
    // Closed: every operation fails quietly.
    EXPECT_FALSE(host.Navigate(kUnreachablePage));
    EXPECT_FALSE(host.HasElementById(L"verifysuccess"));
    host.Close();  // twice is harmless
}

TEST(BrowserHost, TheViewerOnTheRealBrowserKeepsItsLoadingNotice) {
    ComScope com;
    Parent parent;
    VertifyDlg dialog;
    const HWND viewer = dialog.Create(parent.hwnd());
    ASSERT_NE(viewer, nullptr);
    ShowWindow(viewer, SW_SHOW);
    const HWND browser = GetDlgItem(viewer, 5001);
    ASSERT_NE(browser, nullptr);
    EXPECT_NE(GetWindow(browser, GW_CHILD), nullptr) << "the control is not in place";
    PumpMessages(2500);  // two approval checks on the real control
    EXPECT_TRUE(IsWindowVisible(FindControl(viewer, L"CMyStaticCtrl", L"正在加载页面，请稍等。。。")));
    EXPECT_FALSE(IsWindowVisible(browser));
    EXPECT_EQ(parent.verified, 0);
    DestroyWindow(viewer);
    PumpMessages(100);
}

}  // namespace
