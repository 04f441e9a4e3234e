#include "product/samples/sample_sleep.h"

#include <windows.h>

#include "product/samples/sleep_token.h"

void sleep_if_asked() {
    std::uint32_t milliseconds = 0;
    // wchar_t is a UTF-16 unit on Windows, the same size as char16_t.
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    if (find_sleep_token(reinterpret_cast<const char16_t*>(GetCommandLineW()), &milliseconds)) {
        Sleep(milliseconds);
    }
}
