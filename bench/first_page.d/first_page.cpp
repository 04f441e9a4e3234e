// Times how long an installer takes from its process start to the first
// paint of its first page: the moment a visible top-level window of the
// process shows something other than the black backdrop of the test display
// at its centre. Runs the installer `rounds` times, ending it by force after
// each measurement, and prints one line per round and the median in ms.
//
//   first_page.exe <rounds> <installer.exe> [arguments]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD id;
    bool painted;
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    RECT rect = {};
    if (owner != search->id || !IsWindowVisible(window) || !GetWindowRect(window, &rect) ||
        rect.right - rect.left < 50 || rect.bottom - rect.top < 50) {
        return TRUE;
    }
    const HDC screen = GetDC(nullptr);
    const COLORREF centre = GetPixel(screen, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ReleaseDC(nullptr, screen);
    if (centre == CLR_INVALID || centre == RGB(0, 0, 0)) return TRUE;
    search->painted = true;
    return FALSE;
}

// Milliseconds to the first paint, or -1 when none came within 60 s.
double TimeOneRun(const std::wstring& commandLine) {
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::wstring line = commandLine;
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return -1;
    double ms = -1;
    for (;;) {
        Search search = {info.dwProcessId, false};
        EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
        QueryPerformanceCounter(&now);
        const double elapsed = 1000.0 * double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        if (search.painted) {
            ms = elapsed;
            break;
        }
        if (elapsed > 60000 || WaitForSingleObject(info.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    Sleep(500);  // let the display settle before the next round
    return ms;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: first_page.exe <rounds> <installer.exe> [arguments]\n");
        return 64;
    }
    const int rounds = _wtoi(argv[1]);
    std::wstring commandLine = L"\"" + std::wstring(argv[2]) + L"\"";
    for (int i = 3; i < argc; ++i) commandLine += L" " + std::wstring(argv[i]);
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double ms = TimeOneRun(commandLine);
        if (ms < 0) {
            fprintf(stderr, "first_page: no first paint in round %d\n", i + 1);
            return 1;
        }
        printf("round %d: %.0f ms\n", i + 1, ms);
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    printf("median %.0f ms\n", times[times.size() / 2]);
    return 0;
}
