// The sample kavrin.exe, the product's main program: journals its start,
// shows its marked windows until it is asked to close, then pauses for an
// optional "--sleep-ms=N" before it exits.
#include <windows.h>

#include "product/samples/kavrin_windows.h"
#include "product/samples/sample_journal.h"
#include "product/samples/sample_sleep.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    append_journal_start_line();
    if (!create_product_windows(instance)) return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    sleep_if_asked();
    return 0;
}
