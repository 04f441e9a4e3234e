#include "uninstaller/remove_files.h"

#include "engine/file_ops.h"
#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "platform/codepage.h"
#include "platform/join_path.h"
#include "platform/win_handles.h"

namespace {

// Files in the install folder that the installer writes besides the payload
// ("/" form, as manifest entries): the uninstall record and the sales id.
const char* const kInstallerMadeFiles[] = {kUninstallRecordName936, kSalesIdEntry936};

// folder "\" entry, with the entry's "/" turned into "\". False (out empty)
// when it does not fit 259 units: a cut path would name another file.
bool InstalledPath(const wchar_t* folder, const char* entry, WidePath& out) {
    wchar_t wide[kPathUnits];
    if (!From936ToWide(entry, wide, kPathUnits)) {
        out.clear();
        return false;
    }
    for (wchar_t* p = wide; *p != 0; ++p) {
        if (*p == L'/') *p = L'\\';
    }
    return JoinPath(folder, wide, out);
}

bool SameFile(const wchar_t* a, const wchar_t* b) { return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL; }

void RemoveFile(const wchar_t* folder, const char* entry, const wchar_t* self) {
    WidePath path;
    if (!InstalledPath(folder, entry, path) || SameFile(path.c_str(), self)) return;
    if (NoLinkBelow(folder, path.c_str(), LastName::MayBeALink)) DeleteAsItself(path.c_str());
}

// The entry's folders inside `folder`, deepest first; RemoveDirectoryW leaves
// a folder that still holds anything (a user's file) in place.
void RemoveEmptyFolders(const wchar_t* folder, const char* entry) {
    WidePath path;
    if (!InstalledPath(folder, entry, path)) return;
    const size_t top = TextLength(folder);
    for (size_t cut = path.size(); cut > top + 1; --cut) {
        if (path[cut - 1] != L'\\') continue;
        path.truncate(cut - 1);
        if (!NoLinkBelow(folder, path.c_str(), LastName::Plain)) return;
        RemoveDirectoryW(path.c_str());
    }
}

template <typename Action>
void ForEachInstalledEntry(Action action) {
    const NameTable& payload = Manifest.PayloadList;
    for (int32_t i = 0; i < payload.count; ++i) action(payload.entries[i]);
    for (const char* entry : kInstallerMadeFiles) action(entry);
}

// True when `folder` holds nothing but `self`.
bool HoldsOnly(const wchar_t* folder, const wchar_t* self) {
    WidePath pattern;
    if (!JoinPath(folder, L"*", pattern)) return false;
    WIN32_FIND_DATAW found;
    FindHandle find(FindFirstFileW(pattern.c_str(), &found));
    if (!find) return false;
    const wchar_t* selfName = self + TextLength(self);
    while (selfName > self && selfName[-1] != L'\\') --selfName;
    do {
        const wchar_t* name = found.cFileName;
        if ((name[0] == L'.' && name[1] == 0) || (name[0] == L'.' && name[1] == L'.' && name[2] == 0)) continue;
        if (!SameFile(name, selfName)) return false;
    } while (FindNextFileW(find.get(), &found));
    return true;
}

}  // namespace

void RemoveInstalledFiles(const wchar_t* folder, const wchar_t* self) {
    ForEachInstalledEntry([&](const char* entry) { RemoveFile(folder, entry, self); });
    ForEachInstalledEntry([&](const char* entry) { RemoveEmptyFolders(folder, entry); });
}

bool RemoveSelfAndFolderAtRestart(const wchar_t* folder, const wchar_t* self) {
    const bool onlySelf = HoldsOnly(folder, self);
    if (!MoveFileExW(self, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return false;
    return !onlySelf || MoveFileExW(folder, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
