#include "engine/install_log.h"

bool AppendDecimal(LogLine& line, int64_t value) {
    char digits[24];
    int n = 0;
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    do {
        digits[sizeof digits - 1 - n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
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
