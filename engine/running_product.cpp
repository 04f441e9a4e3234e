/*
 * Finds the product's windows by a window property that must equal the window's own handle, and
 * matches processes by executable name through a process snapshot. FindMarkedWindow and
 * FindMarkedChildWindow share one enumeration callback, passing it a ChildSearch that carries the
 * mark and receives the first hit. TerminateWindowOwner ends a process only after its id, taken
 * from the window, has been looked up by name in a fresh snapshot. FreeDiskMegabytes converts the
 * caller's free byte count into megabytes.
 */
#include "engine/running_product.h"

#include <tlhelp32.h>

#include "platform/win_handles.h"

namespace {

// The callback's in and out state: mark is read, and found stays null until a marked window turns
// up.
struct ChildSearch {
    const wchar_t* mark;
    HWND found;
};

BOOL CALLBACK TakeFirstMarked(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ChildSearch*>(context);
    if (!IsMarkedWindow(window, search->mark)) return TRUE;
    search->found = window;
    // Returning FALSE stops the enumeration, so the first marked window wins.
    return FALSE;
}

// Executable file name of process `id` as the process snapshot lists it,
// into `name` (MAX_PATH units); false (name empty) when not listed.
bool ExeNameOfProcess(DWORD id, wchar_t (&name)[MAX_PATH]) {
    name[0] = 0;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return false;
    KernelHandle owner(snapshot);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    // Unlike ProcessIdByExeName, this walk also checks the first entry.
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID != id) continue;
        // lstrcpynW cuts at MAX_PATH units, terminator included.
        lstrcpynW(name, entry.szExeFile, MAX_PATH);
        return true;
    }
    return false;
}

}  // namespace

bool IsMarkedWindow(HWND window, const wchar_t* markName) {
    return window != nullptr && static_cast<HWND>(GetPropW(window, markName)) == window;
}

HWND FindMarkedWindow(const wchar_t* markName) {
    ChildSearch search = {markName, nullptr};
    EnumWindows(TakeFirstMarked, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMarkedChildWindow(const wchar_t* outerMark, const wchar_t* innerMark) {
    const HWND outer = FindMarkedWindow(outerMark);
    if (outer == nullptr) return nullptr;
    // EnumChildWindows walks every descendant, not only the direct children.
    ChildSearch search = {innerMark, nullptr};
    EnumChildWindows(outer, TakeFirstMarked, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

DWORD ProcessIdByExeName(const wchar_t* exeName) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    KernelHandle owner(snapshot);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    // The first entry is the system's idle process: never the product.
    if (!Process32FirstW(snapshot, &entry)) return 0;
    while (Process32NextW(snapshot, &entry)) {
        if (lstrcmpW(entry.szExeFile, exeName) == 0) return entry.th32ProcessID;
    }
    return 0;
}

bool TerminateWindowOwner(HWND window, const wchar_t* exeName) {
    DWORD id = 0;
    // GetWindowThreadProcessId gives 0 for a window that no longer exists.
    if (window == nullptr || GetWindowThreadProcessId(window, &id) == 0 || id == 0) return false;
    wchar_t name[MAX_PATH];
    // The name is looked up by the id that owns the window, so another process that merely shares
    // the name is never reached.
    if (!ExeNameOfProcess(id, name) || lstrcmpW(name, exeName) != 0) return false;
    KernelHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, id));
    // A failed OpenProcess leaves the handle empty, and the result is false.
    return process && TerminateProcess(process.get(), 0) != FALSE;
}

float FreeDiskMegabytes(const wchar_t* path) {
    wchar_t drive[10] = {};
    // The buffer is zero-filled, so copying only the letter and colon leaves a terminated root
    // such as "C:".
    for (int i = 0; i < 2 && path[i] != 0; ++i) drive[i] = path[i];
    ULARGE_INTEGER available = {};
    // The value read is the bytes available to the caller. For example, a HighPart of 1 and a
    // LowPart of 0 gives 4096 megabytes.
    if (!GetDiskFreeSpaceExW(drive, &available, nullptr, nullptr)) return 0.0f;
    // High part x 4096 + low part / 2^20, both unsigned.
    return static_cast<float>(static_cast<double>(available.HighPart) * 4096.0 +
                              static_cast<double>(available.LowPart) / 1048576.0);
}
