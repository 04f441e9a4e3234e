#include "wizard/viewer_rules.h"

namespace {

bool SameText(const char16_t* a, const char16_t* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
}

bool Contains(const char16_t* text, const char16_t* part) {
    for (; *text != 0; ++text) {
        const char16_t* t = text;
        const char16_t* p = part;
        while (*p != 0 && *t == *p) ++t, ++p;
        if (*p == 0) return true;
    }
    return false;
}

// The texts of the browser's own pages for a page it could not show or find.
constexpr const char16_t* kErrorPageTexts[] = {u"此程序无法显示网页", u"无法找到该网页"};

}  // namespace

ViewerAfterDocument ViewerStateAfterDocument(const char16_t* url, const char16_t* bodyHtml) {
    // Exact and case-sensitive: the host's own first page.
    if (SameText(url, u"about:blank") || bodyHtml == nullptr) return ViewerAfterDocument::Unchanged;
    for (const char16_t* text : kErrorPageTexts) {
        if (Contains(bodyHtml, text)) return ViewerAfterDocument::Error;
    }
    return ViewerAfterDocument::Shown;
}
