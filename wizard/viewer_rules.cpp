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

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// Whether `text` starts with `prefix` (ASCII), letter case aside.
bool StartsWithFolded(const char16_t* text, const char16_t* prefix) {
    for (; *prefix != 0; ++text, ++prefix) {
        if (Lower(*text) != Lower(*prefix)) return false;
    }
    return true;
}

// The units of "scheme://authority" at the start of `url`; 0 when it has no
// scheme, "//" or authority.
unsigned OriginUnits(const char16_t* url) {
    unsigned at = 0;
    while (url[at] != 0 && url[at] != u':' && url[at] != u'/') ++at;
    if (at == 0 || url[at] != u':' || url[at + 1] != u'/' || url[at + 2] != u'/') return 0;
    const unsigned authority = at + 3;
    at = authority;
    while (url[at] != 0 && url[at] != u'/' && url[at] != u'\\' && url[at] != u'?' && url[at] != u'#') ++at;
    return at > authority ? at : 0;
}

// Window messages and keys (winuser.h), spelt out to keep this file portable.
constexpr unsigned kKeyDown = 0x0100, kKeyUp = 0x0101, kSysKeyDown = 0x0104, kSysKeyUp = 0x0105;
constexpr unsigned kRightButtonDown = 0x0204, kRightButtonUp = 0x0205, kRightButtonDoubleClick = 0x0206;
constexpr unsigned kContextMenu = 0x007B;
constexpr unsigned long long kMenuKey = 0x5D, kF10 = 0x79;

}  // namespace

bool ViewerMayNavigate(const char16_t* page, const char16_t* target) {
    if (SameText(target, u"about:blank") || StartsWithFolded(target, u"res://ieframe.dll/")) return true;
    const unsigned units = OriginUnits(page);
    if (units == 0 || OriginUnits(target) != units) return false;
    for (unsigned i = 0; i < units; ++i) {
        if (Lower(page[i]) != Lower(target[i])) return false;
    }
    return true;
}

bool ViewerMayRunScripts(const char16_t* page, const char16_t* url) {
    return StartsWithFolded(page, u"https://") && OriginUnits(page) != 0 && StartsWithFolded(url, u"https://") &&
           ViewerMayNavigate(page, url);
}

UrlPolicy ViewerUrlPolicy(const char16_t* page, const char16_t* url, unsigned long action) {
    // URL action ranges (urlmon.h).
    constexpr unsigned long kScriptFirst = 0x1400, kScriptLast = 0x15FF;
    constexpr struct {
        unsigned long first, last;
    } kNever[] = {
        {0x1000, 0x13FF},  // downloading and running ActiveX controls and plug-ins
        {0x1605, 0x1605},  // URLACTION_HTML_JAVA_RUN
        {0x1800, 0x18FF},  // the shell: file downloads, verbs, programs
        {0x1C00, 0x1CFF},  // Java
        {0x2000, 0x20FF},  // behaviours
    };
    if (action >= kScriptFirst && action <= kScriptLast) {
        return ViewerMayRunScripts(page, url) ? UrlPolicy::Allow : UrlPolicy::Disallow;
    }
    for (const auto& range : kNever) {
        if (action >= range.first && action <= range.last) return UrlPolicy::Disallow;
    }
    return UrlPolicy::Default;
}

bool IsContextMenuInput(unsigned message, unsigned long long key) {
    switch (message) {
        case kRightButtonDown:
        case kRightButtonUp:
        case kRightButtonDoubleClick:
        case kContextMenu:
            return true;
        case kKeyDown:
        case kKeyUp:
        case kSysKeyDown:
        case kSysKeyUp:
            return key == kMenuKey || key == kF10;
    }
    return false;
}

ViewerAfterDocument ViewerStateAfterDocument(const char16_t* url, const char16_t* bodyHtml) {
    // Exact and case-sensitive: the host's own first page.
    if (SameText(url, u"about:blank") || bodyHtml == nullptr) return ViewerAfterDocument::Unchanged;
    for (const char16_t* text : kErrorPageTexts) {
        if (Contains(bodyHtml, text)) return ViewerAfterDocument::Error;
    }
    return ViewerAfterDocument::Shown;
}
