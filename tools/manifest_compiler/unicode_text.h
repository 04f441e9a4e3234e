// UTF-8 decoding for the compiler's own checks. The TOML parser has already
// rejected malformed UTF-8, so these functions only see valid input.
#pragma once

#include <string>
#include <string_view>

std::u32string decode_utf8(std::string_view utf8);
std::u16string utf8_to_utf16(std::string_view utf8);

// "U+014B" for messages.
std::string code_point_name(char32_t c);
