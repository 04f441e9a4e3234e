// The permissions of an install folder, as Program Files gives them: owner
// Administrators, and a protected DACL (nothing inherited from the folder
// above) of three ACEs that every file and folder below inherits:
// Administrators and SYSTEM full control, Users read and execute. Without
// them a folder made under "C:\" or on a data drive inherits write access for
// every user, who could then replace Uninstall.exe (which an administrator
// later runs elevated) or plant a DLL beside the programs we start elevated.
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

// True when the ACL `acl` of `bytes` bytes (an ACL header and its ACEs, as
// GetSecurityInfo hands it over) lets a standard user write in the folder:
// an allow ACE for Everyone, Authenticated Users, INTERACTIVE or Users with a
// right to add, change or delete files or folders, or to change permissions
// or owner, whether for the folder itself or only for what it holds (the
// files we write would inherit it). A null ACL (no DACL at all:
// everyone may do everything) and an ACL that cannot be read answer true:
// the folder is then reset.
bool GrantsStandardUsersWrite(const uint8_t* acl, size_t bytes);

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
