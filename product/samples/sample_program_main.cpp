// Entry point shared by the product's helper programs (Tallyman.exe,
// VAVavod.exe, VAVavod64.exe, NetMender.exe, sockunhook.exe):
// each records how it was started and exits with 0, after an optional
// "--sleep-ms=N" pause.
#include <windows.h>

#include "product/samples/sample_journal.h"
#include "product/samples/sample_sleep.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The installer never looks at these exit codes, so a journal that cannot
    // be written does not change it; tests see the missing line instead.
    append_journal_start_line();
    sleep_if_asked();
    return 0;
}
