#include "product/samples/sleep_token.h"

namespace {

constexpr std::uint32_t kLongestSleep = 0xFFFFFFFEu;  // ms; 0xFFFFFFFF is INFINITE

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

// Parses the token [begin, end) when it is "--sleep-ms=" followed by one or
// more decimal digits and nothing else.
bool parse_token(const char16_t* begin, const char16_t* end, std::uint32_t* milliseconds) {
    static constexpr char16_t kPrefix[] = u"--sleep-ms=";
    const char16_t* at = begin;
    for (const char16_t* p = kPrefix; *p != u'\0'; ++p, ++at) {
        if (at == end || *at != *p) return false;
    }
    if (at == end) return false;
    std::uint64_t value = 0;
    for (; at != end; ++at) {
        if (*at < u'0' || *at > u'9') return false;
        value = value * 10 + static_cast<std::uint64_t>(*at - u'0');
        if (value > kLongestSleep) value = kLongestSleep;  // also keeps value small
    }
    *milliseconds = static_cast<std::uint32_t>(value);
    return true;
}

}  // namespace

bool find_sleep_token(const char16_t* command_line, std::uint32_t* milliseconds) {
    if (command_line == nullptr) return false;
    const char16_t* at = command_line;
    while (*at != u'\0') {
        while (is_blank(*at)) ++at;
        const char16_t* token = at;
        while (*at != u'\0' && !is_blank(*at)) ++at;
        if (at != token && parse_token(token, at, milliseconds)) return true;
    }
    return false;
}
