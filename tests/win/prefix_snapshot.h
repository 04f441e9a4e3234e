// What a Wine machine holds, taken before and after a program runs so that
// tests can show exactly what it left: every file and folder of drive C:
// (name, size, content hash), the registry keys the installer writes (32-bit
// view of HKEY_LOCAL_MACHINE, and both start-up Run keys), and the files
// Windows will delete at the next restart.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Path (upper-cased, for Windows' case-blind names) -> "size hash" for a
// file, "folder" for a folder. Folders named in `skipped` (upper case, no
// trailing "\") are left out with everything in them.
using FileSnapshot = std::map<std::wstring, std::string>;
FileSnapshot SnapshotFiles(const std::wstring& root, const std::set<std::wstring>& skipped);

// "key\value" (or "key\" for a key itself) -> "type:hex bytes".
using RegistrySnapshot = std::map<std::wstring, std::string>;
RegistrySnapshot SnapshotInstallerKeys();

// What changed from `before` to `after`: each path or registry name with
// "+" (added), "-" (removed) or "~" (changed) in front.
template <typename Snapshot>
std::vector<std::wstring> Differences(const Snapshot& before, const Snapshot& after) {
    std::vector<std::wstring> changes;
    for (const auto& [name, state] : before) {
        const auto found = after.find(name);
        if (found == after.end()) {
            changes.push_back(L"- " + name);
        } else if (found->second != state) {
            changes.push_back(L"~ " + name);
        }
    }
    for (const auto& [name, state] : after) {
        if (before.find(name) == before.end()) changes.push_back(L"+ " + name);
    }
    return changes;
}

// The files and folders registered for deletion at the next restart
// (PendingFileRenameOperations entries with an empty target), as plain
// upper-case paths without the "\??\" prefix.
std::set<std::wstring> PendingDeletions();
