/*
 * Keeps a growing UTF-16 text on the process heap. reserve_units makes room, append_units copies
 * and re-terminates, append_text and append_decimal feed it, and free_text releases the buffer and
 * resets the text. Each buffer gets one unit beyond capacity for the NUL.
 */
#include "product/samples/sample_text.h"

bool reserve_units(WideText& text, size_t count) {
    const size_t needed = text.length + count;
    // If length + count wraps around, the request is refused rather than treated as a small size.
    if (needed < text.length) return false;
    if (needed > text.capacity || text.data == nullptr) {
        // Grow geometrically; +1 unit for the terminator.
        size_t capacity = text.capacity ? text.capacity * 2 : 256;
        if (capacity < needed) capacity = needed;
        const size_t bytes = (capacity + 1) * sizeof(wchar_t);
        void* grown =
            text.data ? HeapReAlloc(GetProcessHeap(), 0, text.data, bytes) : HeapAlloc(GetProcessHeap(), 0, bytes);
        // The text keeps its old buffer and contents when growing fails.
        if (!grown) return false;
        text.data = static_cast<wchar_t*>(grown);
        text.capacity = capacity;
        // Terminates a fresh buffer, so data is NUL-terminated even at length 0.
        text.data[text.length] = L'\0';
    }
    return true;
}

bool append_units(WideText& text, const wchar_t* units, size_t count) {
    if (!reserve_units(text, count)) return false;
    const size_t needed = text.length + count;
    for (size_t i = 0; i < count; ++i) text.data[text.length + i] = units[i];
    text.length = needed;
    text.data[text.length] = L'\0';
    return true;
}

bool append_text(WideText& text, const wchar_t* units) { return append_units(text, units, lstrlenW(units)); }

bool append_decimal(WideText& text, unsigned long long value) {
    constexpr size_t kMaxDigits = 20;  // 2^64 - 1 has 20 decimal digits
    wchar_t digits[kMaxDigits];
    size_t count = 0;
    do {  // fills from the end, least significant digit first
        digits[kMaxDigits - 1 - count] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
        ++count;
    } while (value != 0);
    // Passes only the filled tail; 0 gives count 1, the single digit '0'.
    return append_units(text, digits + (kMaxDigits - count), count);
}

void free_text(WideText& text) {
    if (text.data) HeapFree(GetProcessHeap(), 0, text.data);
    text = WideText{};
}
