// Times how long an installer takes from its process start to the first
// paint of its first page: the moment a visible top-level window of the
// process shows something other than the black backdrop of the test display
// at its centre. Runs the installer `rounds` times, ending it by force after
// each measurement, and prints one line per round and the median in ms.
//
// Each round also records, as seen from outside, when the steps before the
// first paint happened (ms from the process start; "-" for a step that never
// showed): the named mutex made (given with --mutex; the wizard makes its
// single-instance mutex at entry, once the install folder is resolved), the
// first child process seen and seen gone (the reporting tool, which the
// wizard waits for), the first top-level window of the process (the page,
// shown or not), and the first paint. The median of each is printed too.
//
//   first_page.exe <rounds> [--mutex <name>] <installer.exe> [arguments]
#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    DWORD id;
    bool any;      // a top-level window of the process, shown or not
    bool painted;  // a shown one painted at its centre
};

BOOL CALLBACK CheckWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    RECT rect = {};
    if (owner != search->id || !GetWindowRect(window, &rect) || rect.right - rect.left < 50 ||
        rect.bottom - rect.top < 50) {
        return TRUE;
    }
    search->any = true;
    if (!IsWindowVisible(window)) return TRUE;
    const HDC screen = GetDC(nullptr);
    const COLORREF centre = GetPixel(screen, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    ReleaseDC(nullptr, screen);
    if (centre == CLR_INVALID || centre == RGB(0, 0, 0)) return TRUE;
    search->painted = true;
    return FALSE;
}

bool HasChild(DWORD parent) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry)) {
        found = entry.th32ParentProcessID == parent;
    }
    CloseHandle(snapshot);
    return found;
}

// The steps of one round, in ms from the process start; -1 when not seen.
enum Step { kMutex, kChildStarted, kChildEnded, kWindow, kPainted, kSteps };
const char* const kStepNames[kSteps] = {"mutex made", "reporting tool started", "reporting tool ended",
                                        "page window exists", "first paint"};

struct Round {
    double at[kSteps] = {-1, -1, -1, -1, -1};
};

// One run; at[kPainted] stays -1 when no first paint came within 60 s.
Round TimeOneRun(const std::wstring& commandLine, const std::wstring& mutex) {
    Round round;
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::wstring line = commandLine;
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        return round;
    }
    for (;;) {
        Search search = {info.dwProcessId, false, false};
        EnumWindows(CheckWindow, reinterpret_cast<LPARAM>(&search));
        // Before the page, look for the steps that lead to it.
        const bool mutexSeen = round.at[kMutex] < 0 && !mutex.empty() && [&] {
            const HANDLE opened = OpenMutexW(SYNCHRONIZE, FALSE, mutex.c_str());
            if (opened != nullptr) CloseHandle(opened);
            return opened != nullptr;
        }();
        const bool lookForChild = round.at[kWindow] < 0 && round.at[kChildEnded] < 0;
        const bool child = lookForChild && HasChild(info.dwProcessId);
        QueryPerformanceCounter(&now);
        const double elapsed = 1000.0 * double(now.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        if (mutexSeen) round.at[kMutex] = elapsed;
        if (child && round.at[kChildStarted] < 0) round.at[kChildStarted] = elapsed;
        if (lookForChild && !child && round.at[kChildStarted] >= 0) round.at[kChildEnded] = elapsed;
        if (search.any && round.at[kWindow] < 0) round.at[kWindow] = elapsed;
        if (search.painted) {
            round.at[kPainted] = elapsed;
            break;
        }
        if (elapsed > 60000 || WaitForSingleObject(info.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    TerminateProcess(info.hProcess, 0);
    WaitForSingleObject(info.hProcess, 10000);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    Sleep(500);  // let the display settle before the next round
    return round;
}

std::string Ms(double ms) { return ms < 0 ? std::string("-") : std::to_string(static_cast<long>(ms + 0.5)); }

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int next = 2;
    std::wstring mutex;
    if (argc > 3 && std::wstring(argv[2]) == L"--mutex") {
        mutex = argv[3];
        next = 4;
    }
    if (argc <= next) {
        fprintf(stderr, "usage: first_page.exe <rounds> [--mutex <name>] <installer.exe> [arguments]\n");
        return 64;
    }
    const int rounds = _wtoi(argv[1]);
    std::wstring commandLine = L"\"" + std::wstring(argv[next]) + L"\"";
    for (int i = next + 1; i < argc; ++i) commandLine += L" " + std::wstring(argv[i]);
    std::vector<Round> all;
    for (int i = 0; i < rounds; ++i) {
        const Round round = TimeOneRun(commandLine, mutex);
        if (round.at[kPainted] < 0) {
            fprintf(stderr, "first_page: no first paint in round %d\n", i + 1);
            return 1;
        }
        std::string steps;
        for (int s = 0; s < kSteps; ++s) steps += std::string(s ? ", " : "") + kStepNames[s] + " " + Ms(round.at[s]);
        printf("round %d: %s ms (%s)\n", i + 1, Ms(round.at[kPainted]).c_str(), steps.c_str());
        all.push_back(round);
    }
    // The median of each step over the rounds that showed it.
    for (int s = 0; s < kSteps; ++s) {
        std::vector<double> seen;
        for (const Round& round : all) {
            if (round.at[s] >= 0) seen.push_back(round.at[s]);
        }
        std::sort(seen.begin(), seen.end());
        printf("step %s: %s ms\n", kStepNames[s], seen.empty() ? "-" : Ms(seen[seen.size() / 2]).c_str());
    }
    std::vector<double> painted;
    for (const Round& round : all) painted.push_back(round.at[kPainted]);
    std::sort(painted.begin(), painted.end());
    printf("median %.0f ms\n", painted[painted.size() / 2]);
    return 0;
}
