// A DLL the planting tests lay beside a program under the name of a system DLL
// (netapi32.dll, winhttp.dll, ...). Whenever a process loads this copy it
// leaves "<this copy's path>.loaded", holding the loading program's path in
// UTF-16, so a test sees which copy was loaded and by whom.
#include <windows.h>

namespace {

constexpr wchar_t kMarkerSuffix[] = L".loaded";
constexpr DWORD kSuffixUnits = sizeof kMarkerSuffix / sizeof kMarkerSuffix[0];  // terminator included

void LeaveMarker(HINSTANCE instance) {
    wchar_t marker[MAX_PATH + kSuffixUnits];
    const DWORD units = GetModuleFileNameW(instance, marker, MAX_PATH);
    if (units == 0 || units >= MAX_PATH) return;
    for (DWORD i = 0; i < kSuffixUnits; ++i) marker[units + i] = kMarkerSuffix[i];

    wchar_t program[MAX_PATH];
    DWORD programUnits = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (programUnits >= MAX_PATH) programUnits = 0;
    const HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, program, programUnits * sizeof(wchar_t), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
    if (reason == DLL_PROCESS_ATTACH) LeaveMarker(instance);
    return TRUE;
}

// What static_import_probe.exe imports from netapi32, so that the loader
// accepts this copy in netapi32's place and runs DllMain above.
extern "C" __declspec(dllexport) DWORD WINAPI NetApiBufferFree(void*) { return 0; }
