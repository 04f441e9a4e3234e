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
