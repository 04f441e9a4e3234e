// The usage-reporting tool. The installer writes it to a temporary file and
// starts it with "<its path> <event>", the event being code page 936 text that
// itself contains blanks ("61730254_2016/2.40712.13005/2 startinstall"). It
// sends the event to the collector compiled into this build and ends. It
// never shows a window and always exits with 0: nobody reads its result, and
// a report that cannot be made is simply not made.
#include <windows.h>

#include "engine/install_manifest.h"
#include "platform/dll_search.h"
#include "reporter/command_tail.h"
#include "reporter/event_sender.h"

namespace {

// Each WinHTTP step (name lookup, connect, send, receive) gets this long.
constexpr DWORD kStepTimeoutMs = 1500;
// The whole run ends after this long whatever the network does: a collector
// that drips its answer byte by byte resets WinHTTP's per-step time-outs.
constexpr DWORD kLifetimeMs = 5000;

struct Report {
    wchar_t collectorUrl[kNameBytes];  // the manifest holds at most 259 bytes
    const char* event936;
};

DWORD WINAPI SendReport(void* parameter) {
    const Report* report = static_cast<const Report*>(parameter);
    SendUsageEvent(report->collectorUrl, report->event936, kStepTimeoutMs);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // First: the tool runs elevated from the temporary folder, which others
    // can write to; nothing loaded later may come from there.
    RestrictDllSearch();
    // An empty collector address (the shipped default) sends nothing.
    if (Settings.CollectorUrl == nullptr || Settings.CollectorUrl[0] == '\0') return 0;
    // The narrow command line: the event arrives as the installer's code page
    // 936 bytes (CreateProcessA), whatever this machine's ANSI code page is.
    Report report;
    report.event936 = CommandTail(GetCommandLineA());
    if (report.event936[0] == '\0') return 0;
    if (MultiByteToWideChar(936, 0, Settings.CollectorUrl, -1, report.collectorUrl, kNameBytes) == 0) return 0;

    HANDLE sender = CreateThread(nullptr, 0, SendReport, &report, 0, nullptr);
    if (sender == nullptr) {
        SendReport(&report);
        return 0;
    }
    const bool finished = WaitForSingleObject(sender, kLifetimeMs) == WAIT_OBJECT_0;
    CloseHandle(sender);
    // Still sending: end at once. TerminateProcess rather than a return, whose
    // ExitProcess would run WinHTTP's unload while its threads may be busy.
    if (!finished) TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}
