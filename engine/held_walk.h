// Reaching items below a held folder (the pinned install folder) through
// handles only, for the installer and the uninstaller alike. Each folder on
// the way is opened inside the one before it (never by a path from the
// drive), as itself, and held without delete sharing until the item at the
// end has been written or deleted through its own handle. Another program
// that renames a folder on the way, or puts a link in its place, changes
// nothing we reach: a link met on the way ends the walk, and the item at the
// end is opened as itself, so a link in its place is deleted as a link
// (where the system opens links as themselves: Wine follows them, so there a
// link's target is never deleted and the link stays). This holds even where
// the system lets others rename folders we hold open (Wine does, for
// programs outside it): what we hold is the folder we checked, wherever its
// name goes.
#pragma once

#include <windows.h>

#include "engine/file_ops.h"
#include "platform/win_handles.h"

enum class HeldDelete {
    File,         // a file, or a link in its place
    EmptyFolder,  // a folder that holds nothing (the system refuses any other), or a link in its place
    Tree,         // a folder and everything in it, depth first, or a link in its place
};

// Deletes `relative` ("a\b\c" or "a/b/c": no empty, "." or ".." steps; at
// most 259 UTF-16 units) below the folder held open by `top`. False when
// nothing was deleted: the item or a folder on the way is missing, a folder
// on the way is a link, the item is not of the kind asked for, or the system
// refused. A tree's items are each reached as the walk reaches the tree;
// those that cannot be deleted stay (and so does the tree), the others go.
bool DeleteBelow(HANDLE top, const wchar_t* relative, HeldDelete what);

// Deletes what the folder held by `folder` (opened with list and delete
// access, as itself) holds, each item reached through it as DeleteBelow
// reaches one, then the folder itself. Errors are ignored.
void DeleteHeldTree(HANDLE folder);

// The folders on the way from a held top folder to the files written below
// it. The folders of one path stay held (without delete sharing) until a
// later path leaves them or the object goes, and are not opened again by a
// path that shares them: files written one after another in one folder go
// into that same folder, even where others may rename it.
class HeldFolders {
public:
    enum class Missing { Create, Refuse };
    // What becomes of a folder or file on the way that is already there:
    // Keep uses it as it is; Afresh (the product's items in a folder that is
    // not ours, where somebody else may have made them) deletes each file
    // and makes it again, so no earlier handle reaches what we write, and
    // gives each folder and file it reaches the locked permissions
    // (LockProductItem, engine/folder_acl_win.h), a folder before anything
    // is made in it.
    enum class Existing { Keep, Afresh };
    HeldFolders(HANDLE top, Missing missing, Existing existing = Existing::Keep);
    HeldFolders(const HeldFolders&) = delete;
    HeldFolders& operator=(const HeldFolders&) = delete;

    // Opens each folder of `relative` ("a/b/file": "/" or "\" separators,
    // at most 259 UTF-16 units) up to its last name, each inside the one
    // before it and as itself, creating the missing ones when the walk was
    // made with Missing::Create. The last folder's handle (the top's for a
    // plain name), or null with `error` set. `unmade` is then the units of
    // `relative` up to the end of a folder that could not be made (the
    // error its creation got; 183 when a file stands in its place), or 0
    // when the walk met a link, a folder that is not the entry its folder
    // lists (ERROR_CANT_ACCESS_FILE), or a folder that could not be opened.
    HANDLE Reach(const wchar_t* relative, DWORD& error, size_t& unmade);

    // Reach, then opens the file at the end for writing (no sharing, with
    // delete access), creating it when missing; the caller writes it from its
    // start and cuts what follows. A file with another name too (a hard link,
    // which a user may make to any file they can read), and with
    // Existing::Afresh any file already there, is not written through: this
    // name is deleted and made again as a file of its own, and another name
    // keeps its bytes. With Existing::Afresh an item whose permissions cannot
    // be set ends the walk with that error. Invalid, with `error` and `unmade`
    // as Reach sets them, when it cannot be had: ERROR_CANT_ACCESS_FILE for a
    // link in its place, ERROR_ACCESS_DENIED for a folder there.
    FileHandle Create(const wchar_t* relative, DWORD& error, size_t& unmade);

private:
    void Release(size_t keep);

    // A 259-unit path has at most 129 folders below its top.
    static constexpr size_t kMaxFolders = kPathUnits / 2;
    HANDLE top_;
    Missing missing_;
    Existing existing_;
    BoundedString<wchar_t, kPathUnits + 4> topPath_;  // where the top really is; empty when unknown
    WidePath names_;                                  // the path of the deepest folder held, below the top
    FileHandle held_[kMaxFolders];
    size_t ends_[kMaxFolders];  // units of names_ up to the end of each held folder's name
    size_t count_ = 0;
};
