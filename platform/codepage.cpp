/*
 * Converts whole strings between UTF-16 and code page 936; passing -1 includes the terminator, so
 * a zero result means the text failed to convert or did not fit.
 */
#include "platform/codepage.h"

bool WideTo936(const wchar_t* text, char* out, int outBytes) {
    // Nonpositive sizes return before out[0] is written.
    if (outBytes <= 0) return false;
    // -1: the terminator is converted too, so success means it fitted.
    if (WideCharToMultiByte(kCodePage936, 0, text, -1, out, outBytes, nullptr, nullptr) == 0) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool From936ToWide(const char* text, wchar_t* out, int outUnits) {
    if (outUnits <= 0) return false;
    if (MultiByteToWideChar(kCodePage936, 0, text, -1, out, outUnits) == 0) {
        out[0] = 0;
        return false;
    }
    return true;
}
