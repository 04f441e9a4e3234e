// What the agreement viewer makes of a completed document: the host's own
// "about:blank" and unreadable bodies change nothing, the browser's error
// pages give the refresh link, anything else is shown.
#include <gtest/gtest.h>

#include "wizard/viewer_rules.h"

namespace {

struct DocumentCase {
    const char16_t* url;
    const char16_t* body;  // null: the body could not be read
    ViewerAfterDocument expected;
};

TEST(ViewerStateAfterDocument, FollowsTheAddressAndTheBrowsersErrorTexts) {
    const DocumentCase cases[] = {
        // The host's first page, whatever it holds; the match is exact.
        {u"about:blank", u"<p>agreement</p>", ViewerAfterDocument::Unchanged},
        {u"about:blank", u"无法找到该网页", ViewerAfterDocument::Unchanged},
        {u"About:Blank", u"<p>agreement</p>", ViewerAfterDocument::Shown},
        {u"about:blank#x", u"", ViewerAfterDocument::Shown},
        // No body text to read.
        {u"http://agreement.example/", nullptr, ViewerAfterDocument::Unchanged},
        // The browser's own pages, the text anywhere in the body.
        {u"res://ieframe.dll/dnserror.htm", u"<h1>此程序无法显示网页</h1>", ViewerAfterDocument::Error},
        {u"res://ieframe.dll/http_404.htm", u"<div>找不到：无法找到该网页</div>", ViewerAfterDocument::Error},
        {u"http://agreement.example/", u"无法找到该网页", ViewerAfterDocument::Error},
        // Near misses and ordinary pages.
        {u"http://agreement.example/", u"此程序无法显示网", ViewerAfterDocument::Shown},
        {u"http://agreement.example/", u"无法找到该网", ViewerAfterDocument::Shown},
        {u"http://agreement.example/", u"<div id=\"verifysuccess\"></div>", ViewerAfterDocument::Shown},
        {u"http://agreement.example/", u"", ViewerAfterDocument::Shown},
        {u"", u"<p>agreement</p>", ViewerAfterDocument::Shown},
    };
    for (const DocumentCase& c : cases) {
        EXPECT_EQ(ViewerStateAfterDocument(c.url, c.body), c.expected) << "case " << (&c - cases);
    }
}

}  // namespace

// The browser stays on the agreement page's origin: scheme, host and port,
// letter case aside; the host's blank page and the browser's error pages too.
TEST(ViewerMayNavigate, KeepsTheBrowserOnThePagesOrigin) {
    const char16_t* page = u"https://Agreement.example/terms/v2.html?x=1";
    const struct {
        const char16_t* target;
        bool allowed;
    } cases[] = {
        {u"https://agreement.example/terms/v2.html", true},
        {u"HTTPS://AGREEMENT.EXAMPLE/other.html#part", true},
        {u"https://agreement.example", true},
        {u"https://agreement.example?q", true},
        {u"about:blank", true},
        {u"res://ieframe.dll/dnserror.htm", true},
        // Other origins.
        {u"http://agreement.example/terms/v2.html", false},
        {u"https://agreement.example:444/", false},
        {u"https://agreement.example.evil.example/", false},
        {u"https://agreement.example@evil.example/", false},
        {u"https://evil.example/?https://agreement.example/", false},
        {u"file:///C:/Windows/win.ini", false},
        {u"javascript:alert(1)", false},
        {u"about:blank#x", false},
        {u"res://evil.dll/x.htm", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewerMayNavigate(page, c.target), c.allowed) << "case " << (&c - cases);
    }
    // A page with no origin (none configured) lets nothing but the browser's own pages load.
    EXPECT_FALSE(ViewerMayNavigate(u"", u"https://agreement.example/"));
    EXPECT_FALSE(ViewerMayNavigate(u"https://", u"https://"));
    EXPECT_TRUE(ViewerMayNavigate(u"", u"about:blank"));
}

TEST(IsContextMenuInput, TakesTheRightButtonTheMenuKeyAndF10) {
    EXPECT_TRUE(IsContextMenuInput(0x0204, 0));      // WM_RBUTTONDOWN
    EXPECT_TRUE(IsContextMenuInput(0x0205, 0));      // WM_RBUTTONUP
    EXPECT_TRUE(IsContextMenuInput(0x007B, 0));      // WM_CONTEXTMENU
    EXPECT_TRUE(IsContextMenuInput(0x0100, 0x5D));   // WM_KEYDOWN, VK_APPS
    EXPECT_TRUE(IsContextMenuInput(0x0104, 0x79));   // WM_SYSKEYDOWN, VK_F10
    EXPECT_FALSE(IsContextMenuInput(0x0201, 0));     // WM_LBUTTONDOWN
    EXPECT_FALSE(IsContextMenuInput(0x0100, 0x0D));  // WM_KEYDOWN, VK_RETURN
    EXPECT_FALSE(IsContextMenuInput(0x0102, 0x5D));  // WM_CHAR
}

// Scripts run only in documents of the agreement page's own https origin.
TEST(ViewerMayRunScripts, OnlyInThePagesOwnHttpsOrigin) {
    const char16_t* page = u"https://Agreement.example/terms/v2.html";
    const struct {
        const char16_t* url;
        bool allowed;
    } cases[] = {
        {u"https://agreement.example/terms/v2.html", true},
        {u"HTTPS://AGREEMENT.EXAMPLE/frame.html#x", true},
        {u"http://agreement.example/terms/v2.html", false},
        {u"https://agreement.example:8443/", false},
        {u"https://evil.example/", false},
        {u"https://agreement.example.evil.example/", false},
        {u"about:blank", false},
        {u"res://ieframe.dll/dnserror.htm", false},
        {u"javascript:alert(1)", false},
        {u"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ViewerMayRunScripts(page, c.url), c.allowed) << "case " << (&c - cases);
    // A page over plain http (the manifest compiler refuses one) runs no
    // script, not even its own; nor does a viewer with no page.
    EXPECT_FALSE(ViewerMayRunScripts(u"http://agreement.example/", u"http://agreement.example/"));
    EXPECT_FALSE(ViewerMayRunScripts(u"", u"https://agreement.example/"));
    EXPECT_FALSE(ViewerMayRunScripts(u"https://", u"https://"));
}

// The browser's questions about active content: scripts by origin, no
// ActiveX, Java, behaviours or shell actions (file downloads among them),
// the zone's default for the rest.
TEST(ViewerUrlPolicy, ScriptsByOriginAndNoOtherActiveContent) {
    const char16_t* page = u"https://agreement.example/terms.html";
    const char16_t* own = u"https://agreement.example/terms.html";
    const char16_t* other = u"https://evil.example/";
    const struct {
        unsigned long action;
        const char16_t* url;
        UrlPolicy expected;
    } cases[] = {
        {0x1400, own, UrlPolicy::Allow},       // URLACTION_SCRIPT_RUN
        {0x1400, other, UrlPolicy::Disallow},  //
        {0x1405, own, UrlPolicy::Allow},       // URLACTION_SCRIPT_SAFE_ACTIVEX
        {0x15FF, other, UrlPolicy::Disallow},  // the last of the script range
        {0x1001, own, UrlPolicy::Disallow},    // URLACTION_DOWNLOAD_SIGNED_ACTIVEX
        {0x1200, own, UrlPolicy::Disallow},    // URLACTION_ACTIVEX_RUN
        {0x13FF, own, UrlPolicy::Disallow},    // the last of the ActiveX range
        {0x1605, own, UrlPolicy::Disallow},    // URLACTION_HTML_JAVA_RUN
        {0x1803, own, UrlPolicy::Disallow},    // URLACTION_SHELL_FILE_DOWNLOAD
        {0x1806, own, UrlPolicy::Disallow},    // URLACTION_SHELL_SHELLEXECUTE
        {0x1C00, own, UrlPolicy::Disallow},    // URLACTION_JAVA_PERMISSIONS
        {0x2000, own, UrlPolicy::Disallow},    // URLACTION_BEHAVIOR_RUN
        {0x1601, own, UrlPolicy::Default},     // URLACTION_HTML_SUBMIT_FORMS
        {0x1606, own, UrlPolicy::Default},     // URLACTION_HTML_USERDATA_SAVE
        {0x0FFF, own, UrlPolicy::Default},     // below every range
        {0x1A00, own, UrlPolicy::Default},     // URLACTION_CREDENTIALS_USE
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ViewerUrlPolicy(page, c.url, c.action), c.expected) << "action 0x" << std::hex << c.action;
    }
}
