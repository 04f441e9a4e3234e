#include "tools/manifest_compiler/cp936.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "tools/manifest_compiler/unicode_text.h"

namespace {

// One iconv conversion of a whole text. Returns false on an unconvertible
// sequence; `stopped_at` then holds the input offset where it stopped.
bool convert(const char* to, const char* from, std::string_view in, std::string& out, size_t& stopped_at) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    out.clear();
    char* in_ptr = const_cast<char*>(in.data());
    size_t in_left = in.size();
    char buf[256];
    bool ok = true;
    while (in_left > 0) {
        char* out_ptr = buf;
        size_t out_left = sizeof buf;
        const size_t r = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
        out.append(buf, out_ptr - buf);
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    stopped_at = in.size() - in_left;
    iconv_close(cd);
    return ok;
}

}  // namespace

Cp936Result utf8_to_cp936(std::string_view utf8) {
    Cp936Result result;
    size_t stopped_at = 0;
    // "//" with nothing after it: no //TRANSLIT, no //IGNORE.
    if (!convert("CP936//", "UTF-8", utf8, result.bytes, stopped_at)) {
        // The offending character: its lead byte and the continuation bytes after it.
        size_t end = stopped_at + 1;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
            ++end;
        }
        const std::string shown(utf8.substr(stopped_at, end - stopped_at));
        const std::u32string decoded = decode_utf8(shown);
        const char32_t c = decoded.empty() ? 0 : decoded.front();
        result.reason = "code page 936 has no character " + code_point_name(c) + " '" + shown + "'";
        return result;
    }
    std::string back;
    if (!convert("UTF-8", "CP936", result.bytes, back, stopped_at) || back != utf8) {
        result.reason = "the text does not survive a round trip through code page 936";
        return result;
    }
    result.ok = true;
    return result;
}
