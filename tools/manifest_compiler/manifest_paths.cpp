/*
 * Judges the paths a manifest names inside the install folder and builds case-folded keys for
 * comparing file names the way Windows does. relative_path_problem first checks the path as a
 * whole (empty, backslash, drive, colon, then a leading or trailing "/" as PathRules allow), then
 * splits it on "/" and checks each component, returning the first problem as a message.
 * windows_name_key decodes the UTF-8 and maps each code point through a fixed table of
 * lower-to-upper ranges.
 */
#include "tools/manifest_compiler/manifest_paths.h"

#include <array>
#include <cctype>
#include <vector>

#include "tools/manifest_compiler/unicode_text.h"

namespace {

// Always yields at least one part: "a//b" gives "a", "", "b", and "a/" gives "a", "". The views
// point into the caller's string.
std::vector<std::string_view> split_components(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            parts.push_back(path.substr(start));
            return parts;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
}

// Each byte goes through unsigned char first, since passing a negative char, as UTF-8 bytes would
// be, to std::toupper is undefined.
std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// "CON", "nul.txt", "com1.log": Windows opens the device, not a file.
bool is_device_name(std::string_view component) {
    // Only the part before the first '.' counts: "nul.txt" gives "NUL" and "com1.log" gives
    // "COM1". "COM0" and "COM10" are not treated as devices.
    const std::string base = upper_ascii(component.substr(0, component.find('.')));
    static constexpr std::array<std::string_view, 4> plain = {"CON", "PRN", "AUX", "NUL"};
    for (std::string_view name : plain) {
        if (base == name) {
            return true;
        }
    }
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) && base[3] >= '1' && base[3] <= '9';
}

std::string component_problem(std::string_view part) {
    // ".." and "." are tested before any character rule.
    if (part == "..") {
        return "has a \"..\" component, which would leave the install folder";
    }
    if (part == ".") {
        return "has a \".\" component";
    }
    for (unsigned char c : part) {
        if (c < 0x20 || c == 0x7f) {
            return "contains a control character, which Windows file names cannot hold";
        }
        if (std::string_view("<>\"|?*").find(static_cast<char>(c)) != std::string_view::npos) {
            return std::string("contains '") + static_cast<char>(c) + "', which Windows file names cannot hold";
        }
    }
    // The caller reports empty components before calling this, so back() always has a character.
    if (part.back() == '.' || part.back() == ' ') {
        return "has a component ending in '.' or ' ', which Windows drops from file names";
    }
    if (is_device_name(part)) {
        return "names the Windows device \"" + std::string(part) + "\", not a file";
    }
    return {};
}

char32_t fold(char32_t c) {
    struct Range {
        char32_t first, last, offset;  // [first, last] folds to c + offset
    };
    // Offsets are stored wrapped in char32_t, so c + offset wraps modulo 2^32 to a smaller code
    // point: U+0430 gives U+0410 (−32), U+0450 gives U+0400 (−80), U+2170 gives U+2160 (−16).
    static constexpr std::array<Range, 9> ranges = {{
        {U'a', U'z', static_cast<char32_t>(-32)},
        {0xE0, 0xF6, static_cast<char32_t>(-32)},  // Latin-1 lower case, without the division sign
        {0xF8, 0xFE, static_cast<char32_t>(-32)},
        {0x3B1, 0x3C1, static_cast<char32_t>(-32)},  // Greek, without final sigma
        {0x3C3, 0x3C9, static_cast<char32_t>(-32)},
        {0x430, 0x44F, static_cast<char32_t>(-32)},  // Cyrillic
        {0x450, 0x45F, static_cast<char32_t>(-80)},
        {0x2170, 0x217F, static_cast<char32_t>(-16)},  // small Roman numerals
        {0xFF41, 0xFF5A, static_cast<char32_t>(-32)},  // full-width Latin
    }};
    for (const Range& r : ranges) {
        if (c >= r.first && c <= r.last) {
            return c + r.offset;
        }
    }
    // Final sigma U+03C2 maps to U+03A3, the same result as σ (0x3C3 − 32), so names differing
    // only in the two sigmas share a key.
    if (c == 0x3C2) {
        return 0x3A3;  // final sigma
    }
    return c;
}

}  // namespace

std::string relative_path_problem(std::string_view utf8, PathRules rules) {
    if (utf8.empty()) {
        return "the path is empty";
    }
    if (utf8.find('\\') != std::string_view::npos) {
        return "uses \"\\\" as separator; manifest paths use \"/\"";
    }
    // Only an ASCII letter followed by ':' counts as a drive; any other ':' is refused by the next
    // test.
    if (utf8.size() >= 2 && std::isalpha(static_cast<unsigned char>(utf8[0])) && utf8[1] == ':') {
        return "names a drive; paths are relative to the install folder";
    }
    if (utf8.find(':') != std::string_view::npos) {
        return "contains ':', which Windows file names cannot hold";
    }
    // A leading "/" is dropped once only: "//a" leaves "/a", whose first component is empty and is
    // reported below.
    if (utf8.front() == '/') {
        if (!rules.leading_slash_allowed) {
            return "starts with \"/\"; paths are relative to the install folder";
        }
        utf8.remove_prefix(1);
        if (utf8.empty()) {
            return "names the install folder itself";
        }
    }
    // With a trailing "/" allowed, "a//" leaves "a/", whose last component is empty and is
    // reported below.
    if (utf8.back() == '/') {
        if (!rules.folder_allowed) {
            return "ends with \"/\", which names a folder, not a file";
        }
        utf8.remove_suffix(1);
        if (utf8.empty()) {
            return "names the install folder itself";
        }
    }
    // The first component with a problem decides the message; later ones are not examined.
    for (std::string_view part : split_components(utf8)) {
        if (part.empty()) {
            return "has an empty component (\"//\")";
        }
        if (std::string problem = component_problem(part); !problem.empty()) {
            return problem;
        }
    }
    return {};
}

// Only letter case is folded, with no other normalization: "Readme.TXT" and "README.txt" give the
// same key.
std::u32string windows_name_key(std::string_view utf8) {
    std::u32string key = decode_utf8(utf8);
    for (char32_t& c : key) {
        c = fold(c);
    }
    return key;
}
