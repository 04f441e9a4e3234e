// Holding an install folder still while we work in it. The folder and every
// folder above it (below the drive's root) are opened without delete sharing
// and held: Windows then refuses any other program's rename or delete of any
// of them (Wine does so between its processes), so none can be moved away and
// replaced by a link to somebody else's folder. Every path composed below the
// folder keeps naming what was checked: the delete list's entries, the
// payload, and the programs and qz.dll we start or load.
#pragma once

#include <windows.h>

#include "engine/file_ops.h"
#include "engine/folder_rules_win.h"
#include "platform/win_handles.h"

class FolderPin {
public:
    FolderPin() = default;
    FolderPin(const FolderPin&) = delete;
    FolderPin& operator=(const FolderPin&) = delete;

    // Opens each folder of the absolute `folder` ("X:\..." in UTF-16) as
    // itself and holds it, first creating the missing ones when `missing`
    // says so; then, with all of them held, checks that none is a reparse
    // point IsOrLiesUnderLink refuses (engine/folder_rules_win.h: the one
    // rule of the installer and the uninstaller), and that no user without
    // administrator rights but the running account may rename or delete a
    // folder above it or move it out of the one it is in
    // (StandardUserMayMoveInstallFolder, engine/folder_acl_win.h). False,
    // with nothing held and the last error set, when a folder is missing (and
    // not to be made), cannot be created or opened as a folder, when one is
    // so refused (ERROR_CANT_ACCESS_FILE), or when `folder` is a drive's
    // root: nothing may then be deleted or written there.
    //
    // A folder that could not be made gets its line in the install log, in
    // the worker's "/" form with its creation's error (183 when a file
    // stands in its place, 5 when access is denied, ...), as
    // CreateParentDirectories logs each payload folder; that error is then
    // the last error and unmade() is true.
    enum class Missing { Create, Refuse };
    bool Pin(const wchar_t* folder, Missing missing = Missing::Create);
    // True when the last Pin failed at a folder it could not make (and
    // logged it).
    bool unmade() const { return unmade_; }
    // True when the last Pin made the folder itself (the innermost one).
    bool made() const { return made_; }
    // Lets the folders go (also when the object goes).
    void Release();
    bool pinned() const { return count_ != 0; }
    // The handle of the folder itself (the innermost one held); invalid
    // while nothing is pinned.
    HANDLE innermost() const { return count_ != 0 ? held_[count_ - 1].get() : INVALID_HANDLE_VALUE; }

private:
    // A 259-unit path "X:\a\b\..." names at most 128 folders below its
    // drive's root (3 units for "X:\", then 2 for each folder but the last);
    // the array has room for kPathUnits / 2, the bound of the held walk's
    // relative paths (uninstaller/held_walk.cpp).
    static constexpr size_t kMaxFolders = kPathUnits / 2;
    FileHandle held_[kMaxFolders];
    size_t count_ = 0;
    bool unmade_ = false;
    bool made_ = false;
};
