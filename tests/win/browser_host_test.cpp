// The web view on the system's WebBrowser control, for real, under Wine:
// created through COM inside its "AtlAxWin90" host window, navigated, asked
// for the approval mark, and closed with every reference given back. Wine
// here runs without an HTML engine, so no page ever completes: the host must
// fail cleanly. Its events, sent as the control sends them, show what it
// refuses and what its security manager answers.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <exdispid.h>
#include <mshtmdid.h>
#include <urlmon.h>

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
        return refused.empty() || std::wstring(url).rfind(refused, 0) != 0;
    }
    void OnNavigationRefused() override { ++refusals; }
    UrlPolicy PolicyFor(const wchar_t* url, unsigned long action) override {
        policyAsked.push_back(url);
        return action == 0x1400 ? UrlPolicy::Allow : action == 0x1803 ? UrlPolicy::Disallow : UrlPolicy::Default;
    }
    std::wstring refused;  // addresses starting so are refused
    int refusals = 0;
    std::vector<std::wstring> policyAsked;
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

// The shipped manifest names no agreement page: the real control is sent to
// an empty address, which the viewer may not load. The control's refusal
// shows the error look with its refresh link at once, rather than a loading
// notice that would stay for ever.
TEST(BrowserHost, TheViewerOnTheRealBrowserShowsARefusedAddressAsAnError) {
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
    EXPECT_FALSE(IsWindowVisible(FindControl(viewer, L"CMyStaticCtrl", L"正在加载页面，请稍等。。。")));
    EXPECT_TRUE(IsWindowVisible(FindControl(viewer, L"CMyStaticCtrl", L"网络不给力，页面无法显示。")));
    EXPECT_TRUE(IsWindowVisible(FindControl(viewer, L"CMyNormalTextButton", L"protocol")));
    EXPECT_FALSE(IsWindowVisible(browser));
    EXPECT_EQ(parent.verified, 0);
    DestroyWindow(viewer);
    PumpMessages(100);
}

// One event of the control's DWebBrowserEvents2, sent to the host's sink as
// the control sends it: the arguments last first.
void Fire(IDispatch* sink, DISPID id, std::vector<VARIANT> lastFirst) {
    DISPPARAMS parameters = {lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    sink->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr, nullptr, nullptr);
}

VARIANT ByRef(VARIANT* value) {
    VARIANT v = {};
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = value;
    return v;
}
VARIANT Text(BSTR text) {
    VARIANT v = {};
    v.vt = VT_BSTR;
    v.bstrVal = text;
    return v;
}
VARIANT Flag(VARIANT_BOOL* value) {
    VARIANT v = {};
    v.vt = VT_BYREF | VT_BOOL;
    v.pboolVal = value;
    return v;
}
VARIANT Bool(bool value) {
    VARIANT v = {};
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
VARIANT NoFrame() {
    VARIANT v = {};
    v.vt = VT_DISPATCH;  // null: the host cannot tell it from its top level
    return v;
}

// The control's events as a page could raise them: a link to another host
// (BeforeNavigate2), a server's redirect there (only NavigateComplete2 and
// DocumentComplete name it), a file download; and the security manager the
// control asks about scripts and downloads. A refused top-level page is
// reported, a document reached by a redirect is not passed on.
TEST(BrowserHost, RefusesOtherAddressesAlsoAfterARedirectAndEveryDownload) {
    ComScope com;
    Parent parent;
    RecordingEvents events;
    events.refused = L"https://evil.example/";
    BrowserHost host;
    ASSERT_TRUE(host.Create(parent.hwnd(), RECT{0, 34, 450, 300}, 5001, &events));
    IDispatch* sink = host.EventSink();
    OwnedBstr own(L"https://agreement.example/terms.html"), other(L"https://evil.example/x");
    VARIANT empty = {};

    // A link elsewhere: cancelled, and the viewer told.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    VARIANT url = Text(other.get());
    Fire(sink, DISPID_BEFORENAVIGATE2,
         {Flag(&cancel), ByRef(&empty), ByRef(&empty), ByRef(&empty), ByRef(&empty), ByRef(&url), NoFrame()});
    EXPECT_EQ(cancel, VARIANT_TRUE);
    EXPECT_EQ(events.refusals, 1);
    // The page's own address goes on.
    cancel = VARIANT_FALSE;
    url = Text(own.get());
    Fire(sink, DISPID_BEFORENAVIGATE2,
         {Flag(&cancel), ByRef(&empty), ByRef(&empty), ByRef(&empty), ByRef(&empty), ByRef(&url), NoFrame()});
    EXPECT_EQ(cancel, VARIANT_FALSE);
    EXPECT_EQ(events.refusals, 1);

    // A redirect from the page's address to another host: the address
    // reached is refused, and so is its document.
    url = Text(other.get());
    Fire(sink, DISPID_NAVIGATECOMPLETE2, {ByRef(&url), NoFrame()});
    EXPECT_EQ(events.refusals, 2);
    const size_t completed = events.urls.size();
    Fire(sink, DISPID_DOCUMENTCOMPLETE, {ByRef(&url), NoFrame()});
    EXPECT_EQ(events.refusals, 3);
    EXPECT_EQ(events.urls.size(), completed) << "a document reached by a redirect was reported complete";
    url = Text(own.get());
    Fire(sink, DISPID_DOCUMENTCOMPLETE, {ByRef(&url), NoFrame()});
    ASSERT_EQ(events.urls.size(), completed + 1);
    EXPECT_EQ(events.urls.back(), own.get());
    EXPECT_EQ(events.refusals, 3);

    // File downloads are cancelled; an active document (a page shown in
    // place) is not a download.
    cancel = VARIANT_FALSE;
    Fire(sink, DISPID_FILEDOWNLOAD, {Flag(&cancel), Bool(false)});
    EXPECT_EQ(cancel, VARIANT_TRUE);
    cancel = VARIANT_FALSE;
    Fire(sink, DISPID_FILEDOWNLOAD, {Flag(&cancel), Bool(true)});
    EXPECT_EQ(cancel, VARIANT_FALSE);

    // The control's download control: no Java, ActiveX, behaviours or
    // frames; scripts are the security manager's to decide.
    VARIANT control = {};
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    ASSERT_EQ(sink->Invoke(DISPID_AMBIENT_DLCONTROL, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                           &control, nullptr, nullptr),
              S_OK);
    const LONG blocked =
        DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS | DLCTL_NO_BEHAVIORS | DLCTL_NO_FRAMEDOWNLOAD;
    EXPECT_EQ(control.lVal & blocked, blocked);
    EXPECT_EQ(control.lVal & DLCTL_NO_SCRIPTS, 0);

    // The security manager offered through the site asks the events.
    ComPtr<IServiceProvider> services;
    ASSERT_HRESULT_SUCCEEDED(sink->QueryInterface(IID_IServiceProvider, services.receive()));
    ComPtr<IInternetSecurityManager> security;
    ASSERT_HRESULT_SUCCEEDED(
        services->QueryService(SID_SInternetSecurityManager, IID_IInternetSecurityManager, security.receive()));
    DWORD policy = 0xFF;
    EXPECT_EQ(security->ProcessUrlAction(own.get(), 0x1400, reinterpret_cast<BYTE*>(&policy), sizeof policy, nullptr, 0,
                                         0, 0),
              S_OK);
    EXPECT_EQ(policy, static_cast<DWORD>(URLPOLICY_ALLOW));
    EXPECT_EQ(security->ProcessUrlAction(own.get(), 0x1803, reinterpret_cast<BYTE*>(&policy), sizeof policy, nullptr, 0,
                                         0, 0),
              S_FALSE);
    EXPECT_EQ(policy, static_cast<DWORD>(URLPOLICY_DISALLOW));
    EXPECT_EQ(security->ProcessUrlAction(own.get(), 0x1601, reinterpret_cast<BYTE*>(&policy), sizeof policy, nullptr, 0,
                                         0, 0),
              INET_E_DEFAULT_ACTION);
    EXPECT_EQ(events.policyAsked.size(), 3u);
    security.reset();
    services.reset();
    host.Close();
    EXPECT_EQ(host.SiteReferences(), 0u);
}

}  // namespace
