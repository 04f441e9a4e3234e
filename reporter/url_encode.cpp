/*
 * Builds the request target of a usage report in a bounded UTF-16 buffer. BuildRequestTarget
 * copies the collector's path and query up to any fragment and adds the separator, then the key
 * through AppendAscii and the event through AppendPercentEncoded. Each append reports whether it
 * fit, and the first miss fails the whole build with the buffer emptied.
 */
#include "reporter/url_encode.h"

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool AppendAscii(RequestTarget& out, const char* text) {
    const size_t count = TextLength(text);
    char16_t units[16];
    // Takes short ASCII literals only: text of 16 characters or more is refused, not written past
    // the array.
    if (count >= sizeof units / sizeof units[0]) return false;
    for (size_t i = 0; i < count; ++i) units[i] = char16_t(static_cast<unsigned char>(text[i]));
    return out.append(units, count);
}

}  // namespace

bool AppendPercentEncoded(RequestTarget& out, const char* bytes, size_t count) {
    static const char kHex[] = "0123456789ABCDEF";
    const size_t before = out.size();
    for (size_t i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        bool fitted;
        if (IsUnreserved(c)) {
            fitted = out.push_back(char16_t(c));
        } else {
            // Example: byte 0x20 gives kHex[2] and kHex[0], so "%20"; byte 0xE4 gives "%E4".
            const char16_t escape[3] = {u'%', char16_t(kHex[c >> 4]), char16_t(kHex[c & 0x0F])};
            fitted = out.append(escape, 3);
        }
        if (!fitted) {
            out.truncate(before);
            return false;
        }
    }
    return true;
}

bool BuildRequestTarget(const char16_t* collectorPathAndQuery, const char* eventUtf8, RequestTarget& out) {
    out.clear();
    // The path and query end where a fragment starts.
    size_t length = 0;
    bool hasQuery = false;
    while (collectorPathAndQuery[length] != u'\0' && collectorPathAndQuery[length] != u'#') {
        hasQuery = hasQuery || collectorPathAndQuery[length] == u'?';
        ++length;
    }
    // A request target always starts with "/", also for "http://host?x=1".
    bool fitted = true;
    // Example: "?x=1" becomes "/?x=1", and an empty path becomes "/".
    if (length == 0 || collectorPathAndQuery[0] != u'/') fitted = out.push_back(u'/');
    fitted = fitted && out.append(collectorPathAndQuery, length);
    if (fitted && !hasQuery) {
        fitted = out.push_back(u'?');
    } else if (fitted) {
        // hasQuery means a '?' was counted, so length is at least 1 here. Example:
        // "/collect?site=7" with event "a b" gives "/collect?site=7&event=a%20b".
        const char16_t last = collectorPathAndQuery[length - 1];
        if (last != u'?' && last != u'&') fitted = out.push_back(u'&');
    }
    fitted = fitted && AppendAscii(out, "event=") && AppendPercentEncoded(out, eventUtf8, TextLength(eventUtf8));
    if (!fitted) out.clear();
    return fitted;
}
