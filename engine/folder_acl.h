// The permissions of an install folder, as Program Files gives them: owner
// Administrators, and a protected DACL (nothing inherited from the folder
// above) of three ACEs that every file and folder below inherits:
// Administrators and SYSTEM full control, Users read and execute. Without
// them a folder made under "C:\" or on a data drive inherits write access for
// every user, who could then replace Uninstall.exe (which an administrator
// later runs elevated) or plant a DLL beside the programs we start elevated.
// Which entries a folder has now decides nothing: a standard user's folder
// may name that user alone, a group of theirs or a conditional entry.
//
// Every install folder is locked so; LockScope says how far the lock reaches
// into what the folder already holds.
//
// Portable: the descriptor is built and the DACLs are read as the bytes
// Windows defines (self-relative SECURITY_DESCRIPTOR, ACL, ACE and SID
// layouts, little-endian), so the host tests check them byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

// The self-relative security descriptor of an install folder: header (20
// bytes), owner S-1-5-32-544 (16 bytes), DACL (76 bytes). Control:
// self-relative, DACL present, DACL protected.
constexpr size_t kInstallFolderDescriptorBytes = 112;
// Where the owner SID and the DACL start in it (bytes).
constexpr size_t kInstallFolderOwnerAt = 20, kInstallFolderDaclAt = 36;
struct InstallFolderDescriptor {
    alignas(4) uint8_t bytes[kInstallFolderDescriptorBytes];
};
const InstallFolderDescriptor& InstallFolderDescriptorBytes();

// Which items of an install folder are locked. Whole: a folder this run made,
// or the one the product's own registration (HKEY_LOCAL_MACHINE, which no
// standard user may write; never a file in the folder) names as its
// installation: everything in it is the product's, and every item it holds
// gets owner Administrators and the folder's three entries as inherited
// ones. FolderOnly: any other existing folder ("D:\Data") holds somebody's
// files: only the folder object is locked (nobody but administrators may add,
// rename or remove entries, and what the product creates there inherits the
// entries when it is made), while what it holds keeps its own owner and
// permissions. Neither answer leaves a folder as it was.
enum class LockScope : uint8_t { Whole, FolderOnly };
LockScope InstallFolderLockScope(bool madeByThisRun, bool registeredThere);

// The descriptor each locked item gets, in InstallFolderDescriptor's layout
// (112 bytes). InstallFolder: InstallFolderDescriptorBytes() (protected).
// Folder and File: an item below it, as Windows would have made it there:
// owner Administrators, the same three entries marked inherited
// (INHERITED_ACE; a folder's passed on to what it holds, OI | CI), the DACL
// not protected and auto-inherited. Each is set on its own item, never
// propagated by the call that sets it.
enum class LockedItem : uint8_t { InstallFolder, Folder, File };
void LockedItemDescriptor(LockedItem item, InstallFolderDescriptor& out);

// True when somebody but SYSTEM, Administrators, TrustedInstaller and
// `installer` (a whole SID, or null for none) may, by the self-relative
// descriptor of a folder (owner and DACL, `bytes` long), rename or delete
// that folder (Itself: DELETE) or what it holds (Within: FILE_DELETE_CHILD),
// or give itself the right to (WRITE_DAC, WRITE_OWNER, GENERIC_ALL, or owning
// it); only ACEs that apply to the folder itself count, deny ACEs are not
// weighed, and a descriptor that cannot be read (null, too short, not
// self-relative, no DACL, an ACL running past its end) answers true.
enum class FolderMove : uint8_t { Itself, Within };
bool StandardUserMay(FolderMove move, const uint8_t* descriptor, size_t bytes, const uint8_t* installer);

// True when a user without administrator rights may rename or delete a
// folder, or give itself the right to: judged from the self-relative
// security descriptors (owner and DACL, as GetFileSecurity hands them over)
// of the folder and of the folder it is in. Everyone but SYSTEM,
// Administrators and TrustedInstaller counts as such a user: the groups
// every user is in, any other account, and the user's own SID, which the
// same user's unelevated programs hold. It may when one of them owns either
// folder (an owner may always change the DACL), when either has no DACL,
// when an ACE that applies to the folder itself (not inherit-only) gives one
// of them DELETE, or on the folder above FILE_DELETE_CHILD, or on either
// WRITE_DAC, WRITE_OWNER or GENERIC_ALL. Deny ACEs are not weighed: they
// could only narrow what it answers. A descriptor that cannot be read (null,
// too short, not self-relative, an ACL running past its end) answers true.
bool OthersMayRename(const uint8_t* folder, size_t folderBytes, const uint8_t* parent, size_t parentBytes);
