// Locking an install folder down to the permissions of engine/folder_acl.h,
// and reading who may move a folder, on the running system.
#pragma once

#include <windows.h>

#include "engine/folder_acl.h"

// Locks `folder` (absolute, UTF-16, held by the caller's FolderPin so that
// the path keeps naming it) as `scope` says: the folder object gets owner
// Administrators and the protected DACL; with LockScope::Whole every file and
// folder below it gets LockedItemDescriptor's inherited form, each opened as
// itself (a link below is neither changed nor followed) inside its folder,
// which is held without delete sharing while its items are set. Every call
// sets one item only (Windows propagates nothing from it), so a FolderOnly
// lock leaves what the folder holds as it was. Answers ERROR_SUCCESS, or the
// first error of opening, listing or setting (the walk stops there; items
// set before keep their new permissions).
DWORD LockFolder(const wchar_t* folder, LockScope scope);

// Gives an item of the product's that the payload writer finds already in the
// install folder, open as itself with READ_CONTROL | WRITE_DAC | WRITE_OWNER,
// the locked descriptor of `kind` (LockedItem::Folder or File; LockFolder sets
// every item it locks through this too), on that item only. In a folder that
// is not ours (LockScope::FolderOnly) the lock leaves what the folder holds
// alone: the product's own folders there ("config", ...) get their permissions
// here, so that they and what is made in them afterwards have no other owner
// and entries. A file is better deleted and made afresh: a handle somebody
// opened before keeps its access whatever its permissions become. Answers
// ERROR_SUCCESS or the error of setting.
DWORD LockProductItem(HANDLE item, LockedItem kind);

// The worker's lock of the install folder it holds: LockFolder with the
// scope InstallFolderLockScope gives for `madeByThisRun` (FolderPin's word)
// and for whether the product's key (HKEY_LOCAL_MACHINE, 32-bit view) names
// its program in this folder. `scope` receives that scope, set also when
// the lock fails: with FolderOnly the payload writer makes the product's
// items afresh (HeldFolders::Existing::Afresh).
DWORD LockDownInstallFolder(const wchar_t* folder, bool madeByThisRun, LockScope& scope);

// True when somebody but SYSTEM, Administrators, TrustedInstaller and
// `installer` (a whole SID, or null) may rename or delete `folder` (absolute,
// "X:\..." in UTF-16; a final separator is allowed) or a folder above it, or
// give itself the right to (StandardUserMay on each folder and the one above
// it). With `itself` false the folder's own descriptor is not weighed (a
// folder about to be locked), only the rights of the one above it on what it
// holds. A descriptor that cannot be read counts against; a path that is not
// of that form too.
bool StandardUserMayMove(const wchar_t* folder, const uint8_t* installer, bool itself);

// StandardUserMayMove for an install folder about to be locked, with the
// installing account's own SID (the running token's user) as `installer`:
// the folders an administrator made under their own profile pass. Its
// unelevated programs can still rename them (UAC's split token is no boundary
// Windows defends); any other user's folder above counts against.
bool StandardUserMayMoveInstallFolder(const wchar_t* folder);
