// Text and position of the progress page's percentage number. Portable.
#pragma once

#include <cstddef>

// The number's left edge in the 57-pixel-wide control, in pixels: one digit
// at 40, two at 20, three at 0, so the number ends near the "%" sign the page
// background draws after it. The divisions truncate toward zero.
constexpr int PercentTextX(int n) { return n / 10 == 0 ? 40 : (n / 100 == 0 ? 20 : 0); }

constexpr size_t kPercentTextUnits = 8;  // terminator included: "-100" and more fit

// n in decimal ("%d") into out; false (out empty) when it does not fit.
template <typename CharT>
bool FormatPercent(int n, CharT (&out)[kPercentTextUnits]) {
    CharT digits[12];
    size_t count = 0;
    unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
        digits[count++] = static_cast<CharT>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (n < 0) digits[count++] = CharT('-');
    out[0] = CharT(0);
    if (count >= kPercentTextUnits) return false;
    for (size_t i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
    out[count] = CharT(0);
    return true;
}
