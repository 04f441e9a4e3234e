#include "engine/install_log.h"

namespace {

// Divides `value` by ten in place and answers the remainder. Done in 16-bit
// steps, each dividend below 10 * 2^16, so that the 32-bit installer needs no
// 64-bit division routine from the compiler's library.
uint32_t DivideByTen(uint64_t& value) {
    uint64_t quotient = 0;
    uint32_t remainder = 0;
    for (int shift = 48; shift >= 0; shift -= 16) {
        const uint32_t part = (remainder << 16) | static_cast<uint32_t>((value >> shift) & 0xFFFF);
        quotient |= static_cast<uint64_t>(part / 10) << shift;
        remainder = part % 10;
    }
    value = quotient;
    return remainder;
}

}  // namespace

bool AppendDecimal(LogLine& line, int64_t value) {
    char digits[24];
    int n = 0;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + DivideByTen(magnitude));
    } while (magnitude != 0);
    if (value < 0) digits[sizeof digits - 1 - n++] = '-';
    return line.append(digits + sizeof digits - n, static_cast<size_t>(n));
}

bool AppendAsTextModeLine(LogLine& out, const char* line) {
    const size_t before = out.size();
    for (const char* p = line; *p != 0; ++p) {
        const bool ok = (*p == '\n') ? out.append("\r\n", 2) : out.push_back(*p);
        if (!ok) {
            out.truncate(before);
            return false;
        }
    }
    if (!out.append("\r\n", 2)) {
        out.truncate(before);
        return false;
    }
    return true;
}
