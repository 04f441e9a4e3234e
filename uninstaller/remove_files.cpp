#include "uninstaller/remove_files.h"

#include "engine/file_ops.h"
#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "engine/restart_delete.h"
#include "platform/codepage.h"
#include "platform/join_path.h"
#include "platform/win_handles.h"
#include "engine/held_walk.h"

namespace {

// Files in the install folder that the installer writes besides the payload
// ("/" form, as manifest entries): the uninstall record and the sales id.
const char* const kInstallerMadeFiles[] = {kUninstallRecordName936, kSalesIdEntry936};

// The entry in UTF-16 with its "/" turned into "\\"; false (out empty) when
// it does not fit 259 units.
bool EntryPath(const char* entry, WidePath& out) {
    wchar_t wide[kPathUnits];
    out.clear();
    if (!From936ToWide(entry, wide, kPathUnits)) return false;
    for (wchar_t* p = wide; *p != 0; ++p) {
        if (*p == L'/') *p = L'\\';
    }
    return out.assign(wide);
}

bool SameFile(const wchar_t* a, const wchar_t* b) { return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL; }

void RemoveFile(const InstallFolder& folder, const char* entry) {
    WidePath relative, path;
    if (!EntryPath(entry, relative) || !JoinPath(folder.path, relative.c_str(), path) ||
        SameFile(path.c_str(), folder.self)) {
        return;
    }
    DeleteBelow(folder.held, relative.c_str(), HeldDelete::File);
}

// The entry's folders, deepest first; a folder that still holds anything (a
// user's file) stays, and so do the ones above it.
void RemoveEmptyFolders(const InstallFolder& folder, const char* entry) {
    WidePath relative;
    if (!EntryPath(entry, relative)) return;
    for (size_t cut = relative.size(); cut > 1; --cut) {
        if (relative[cut - 1] != L'\\') continue;
        relative.truncate(cut - 1);
        if (!DeleteBelow(folder.held, relative.c_str(), HeldDelete::EmptyFolder)) return;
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

void RemoveInstalledFiles(const InstallFolder& folder) {
    ForEachInstalledEntry([&](const char* entry) { RemoveFile(folder, entry); });
    ForEachInstalledEntry([&](const char* entry) { RemoveEmptyFolders(folder, entry); });
}

bool RemoveSelfAndFolderAtRestart(const wchar_t* folder, const wchar_t* self) {
    const bool onlySelf = HoldsOnly(folder, self);
    // Windows deletes by path after the restart, when our hold on the folders
    // is long gone: only where no standard user can rename one of them.
    const bool safe = !OthersMayRenameFolderOrAbove(folder);
    const bool selfRegistered = DeleteAtRestart(self, safe);
    if (!onlySelf) return selfRegistered;
    // The folder goes only after `self`, and is logged too when it stays.
    if (!selfRegistered) {
        if (!safe) DeleteAtRestart(folder, false);
        return false;
    }
    return DeleteAtRestart(folder, true);
}
