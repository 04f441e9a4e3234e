#include "engine/same_folder.h"

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/install_dir_win.h"
#include "platform/registry_string.h"
#include "platform/win_handles.h"

namespace {

// The long form of `path` in `out` (the path as given when it has none),
// without final separators; its length in units, 0 when it does not fit.
size_t LongForm(const wchar_t* path, wchar_t (&out)[kPathUnits]) {
    size_t units = GetLongPathNameW(path, out, kPathUnits);
    if (units == 0 || units >= kPathUnits) {
        units = TextLength(path);
        if (units >= kPathUnits) return 0;
        bounded_string_detail::CopyUnits(out, path, units);
    }
    while (units > 3 && (out[units - 1] == L'\\' || out[units - 1] == L'/')) --units;
    return units;
}

}  // namespace

bool SameFolder(const wchar_t* a, const wchar_t* b) {
    wchar_t longA[kPathUnits], longB[kPathUnits];
    const int unitsA = static_cast<int>(LongForm(a, longA));
    const int unitsB = static_cast<int>(LongForm(b, longB));
    return unitsA > 0 && CompareStringOrdinal(longA, unitsA, longB, unitsB, TRUE) == CSTR_EQUAL;
}

bool CutPathInFolder(wchar_t* path, const wchar_t* folder) {
    size_t cut = TextLength(path);
    while (cut > 0 && path[cut - 1] != L'\\') --cut;
    if (cut <= 1) return false;
    path[cut - 1] = 0;
    return SameFolder(path, folder);
}

bool ProgramInFolder(const wchar_t* program, const wchar_t* folder) {
    // The path: the whole text, or what the opening quote and its match hold.
    const bool quoted = program[0] == L'"';
    const wchar_t* start = program + (quoted ? 1 : 0);
    size_t units = 0;
    while (start[units] != 0 && !(quoted && start[units] == L'"')) ++units;
    if ((quoted && start[units] != L'"') || units >= kPathUnits) return false;
    wchar_t path[kPathUnits];
    bounded_string_detail::CopyUnits(path, start, units);
    return CutPathInFolder(path, folder);
}

bool ValueNamesFolder(const wchar_t* key, const wchar_t* value, const wchar_t* folder,
                      bool (*names)(const wchar_t*, const wchar_t*)) {
    RegKey opened;
    wchar_t text[kPathUnits + 2];
    return RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | kMachineView, opened.receive()) ==
               ERROR_SUCCESS &&
           ReadRegistryString(opened.get(), value, text, kPathUnits + 2) && names(text, folder);
}
