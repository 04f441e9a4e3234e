#include "engine/folder_acl.h"

#include <cstring>

namespace {

// Access rights (winnt.h).
constexpr uint32_t kFileAllAccess = 0x001F01FF;
constexpr uint32_t kReadAndExecute = 0x001200A9;  // FILE_GENERIC_READ | FILE_GENERIC_EXECUTE

constexpr uint8_t kAccessAllowedAce = 0;
constexpr uint8_t kObjectInherit = 0x01, kContainerInherit = 0x02, kInheritedAce = 0x10;
constexpr uint16_t kSelfRelative = 0x8000, kDaclPresent = 0x0004, kDaclAutoInherited = 0x0400, kDaclProtected = 0x1000;
constexpr uint8_t kAclRevision = 2;

// A SID of the NT authority (5) with one or two sub-authorities.
struct Sid {
    uint8_t count;
    uint32_t sub[2];
    constexpr size_t bytes() const { return 8 + 4 * size_t{count}; }
};
constexpr Sid kSystem = {1, {18, 0}};            // S-1-5-18
constexpr Sid kAdministrators = {2, {32, 544}};  // S-1-5-32-544
constexpr Sid kUsers = {2, {32, 545}};           // S-1-5-32-545
// NT SERVICE\TrustedInstaller, the owner of Windows' own folders:
// S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464.
constexpr uint8_t kTrustedInstaller[] = {
    1,    6,    0,    0,    0,    0,    0,    5,    80,   0,    0,    0,  // revision, 6 sub-authorities, NT authority, 80
    0xB5, 0x89, 0xFB, 0x38, 0x19, 0x84, 0xC2, 0xCB, 0x5C, 0x6C, 0x23, 0x6D, 0x57,
    0x00, 0x77, 0x6E, 0xC0, 0x02, 0x64, 0x87};

// What renames or deletes a folder, or lets a user give itself that right:
// DELETE on the folder, FILE_DELETE_CHILD on the folder it is in, and on
// either WRITE_DAC, WRITE_OWNER or GENERIC_ALL.
constexpr uint32_t kTakeOver = 0x00040000 | 0x00080000 | 0x10000000;
constexpr uint32_t kRenameItself = 0x00010000 | kTakeOver;
constexpr uint32_t kRenameWithin = 0x00000040 | kTakeOver;

constexpr uint8_t kInheritOnly = 0x08;
// Allow ACEs of other forms (object 5, callback 9, callback object 11), one
// bit each: their SID is not read, so they count for anybody.
constexpr uint32_t kOtherAllowAces = 1u << 5 | 1u << 9 | 1u << 11;

constexpr void Put16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

constexpr void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

uint32_t Get32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// Writes `sid` at `at` (the NT authority: 0 0 0 0 0 5); answers the bytes
// written.
constexpr size_t PutSid(uint8_t* at, const Sid& sid) {
    at[0] = 1;  // revision
    at[1] = sid.count;
    for (int i = 2; i < 7; ++i) at[i] = 0;
    at[7] = 5;
    for (uint8_t i = 0; i < sid.count; ++i) Put32(at + 8 + 4 * i, sid.sub[i]);
    return sid.bytes();
}

// An inheritable allow ACE for `sid` with `mask` at `at`; answers its bytes.
constexpr size_t PutAllowAce(uint8_t* at, const Sid& sid, uint32_t mask) {
    const size_t bytes = 8 + sid.bytes();
    at[0] = kAccessAllowedAce;
    at[1] = kObjectInherit | kContainerInherit;
    Put16(at + 2, static_cast<uint16_t>(bytes));
    Put32(at + 4, mask);
    PutSid(at + 8, sid);
    return bytes;
}

bool SameSid(const uint8_t* sid, size_t room, const Sid& known) {
    uint8_t expected[16] = {};
    const size_t bytes = PutSid(expected, known);
    return room >= bytes && memcmp(sid, expected, bytes) == 0;
}

// True when the SID at `sid` (`room` bytes from there to the descriptor's
// end) is `known`, a whole SID of `knownBytes`.
bool IsSid(const uint8_t* sid, size_t room, const uint8_t* known, size_t knownBytes) {
    return known != nullptr && room >= knownBytes && memcmp(sid, known, knownBytes) == 0;
}

// Anybody but SYSTEM, Administrators, TrustedInstaller and `trusted` (a
// whole SID, or none): any other account and the groups every user is in.
bool IsNotAdministration(const uint8_t* sid, size_t room, const uint8_t* trusted) {
    return !SameSid(sid, room, kSystem) && !SameSid(sid, room, kAdministrators) &&
           !IsSid(sid, room, kTrustedInstaller, sizeof kTrustedInstaller) &&
           !(trusted != nullptr && IsSid(sid, room, trusted, 8 + 4 * size_t{trusted[1]}));
}

// True when an ACE of `acl` that applies to the object itself (not
// inherit-only) gives one of the `wanted` rights to anybody but the
// administration and `trusted`: an allow ACE for such a SID, or an allow ACE
// of another form (object, callback), whose SID is not read. An ACL that
// cannot be read answers true.
bool AclGrants(const uint8_t* acl, size_t bytes, uint32_t wanted, const uint8_t* trusted) {
    if (acl == nullptr || bytes < 8) return true;
    const size_t size = Get16(acl + 2) < bytes ? Get16(acl + 2) : bytes;
    const uint16_t count = Get16(acl + 4);
    size_t at = 8;
    for (uint16_t i = 0; i < count; ++i) {
        if (at + 8 > size) return true;
        const uint8_t* ace = acl + at;
        const size_t aceBytes = Get16(ace + 2);
        if (aceBytes < 8 || at + aceBytes > size) return true;
        if ((Get32(ace + 4) & wanted) != 0 && (ace[1] & kInheritOnly) == 0) {
            const bool otherAllow = ace[0] < 32 && (kOtherAllowAces >> ace[0] & 1) != 0;
            if (otherAllow || (ace[0] == kAccessAllowedAce && IsNotAdministration(ace + 8, aceBytes - 8, trusted))) {
                return true;
            }
        }
        at += aceBytes;
    }
    return false;
}

// True when somebody but the administration and `trusted` may take one of
// `wanted` on the object of the self-relative descriptor `d` (`bytes` long):
// its owner (who may always change its DACL), a null DACL, or an ACE that
// applies to the object itself. A descriptor that cannot be read answers
// true.
bool OthersMay(const uint8_t* d, size_t bytes, uint32_t wanted, const uint8_t* trusted) {
    if (d == nullptr || bytes < 20 || (Get16(d + 2) & kSelfRelative) == 0) return true;
    const uint32_t ownerAt = Get32(d + 4), daclAt = Get32(d + 16);
    if (ownerAt < 20 || ownerAt >= bytes || IsNotAdministration(d + ownerAt, bytes - ownerAt, trusted)) return true;
    if ((Get16(d + 2) & kDaclPresent) == 0 || daclAt < 20 || daclAt >= bytes) return true;
    return AclGrants(d + daclAt, bytes - daclAt, wanted, trusted);
}

constexpr InstallFolderDescriptor MakeDescriptor() {
    InstallFolderDescriptor d = {};
    uint8_t* const b = d.bytes;
    b[0] = 1;  // revision
    Put16(b + 2, kSelfRelative | kDaclPresent | kDaclProtected);
    Put32(b + 4, kInstallFolderOwnerAt);
    Put32(b + 16, kInstallFolderDaclAt);  // group (8) and SACL (12) stay 0: none
    PutSid(b + kInstallFolderOwnerAt, kAdministrators);

    uint8_t* const acl = b + kInstallFolderDaclAt;
    size_t at = 8;
    at += PutAllowAce(acl + at, kSystem, kFileAllAccess);
    at += PutAllowAce(acl + at, kAdministrators, kFileAllAccess);
    at += PutAllowAce(acl + at, kUsers, kReadAndExecute);
    acl[0] = kAclRevision;
    Put16(acl + 2, static_cast<uint16_t>(at));
    Put16(acl + 4, 3);
    static_assert(kInstallFolderDaclAt == kInstallFolderOwnerAt + 16 &&
                  kInstallFolderDaclAt + 76 == kInstallFolderDescriptorBytes);
    return d;
}

}  // namespace

// Made while compiling: the program carries the 112 bytes, not the code.
constexpr InstallFolderDescriptor kInstallFolderDescriptor = MakeDescriptor();

// Not inlined: a copy is then made from these bytes, not built again from
// immediates where the value is known.
__attribute__((noinline)) const InstallFolderDescriptor& InstallFolderDescriptorBytes() {
    return kInstallFolderDescriptor;
}

LockScope InstallFolderLockScope(bool madeByThisRun, bool registeredThere) {
    return madeByThisRun || registeredThere ? LockScope::Whole : LockScope::FolderOnly;
}

void LockedItemDescriptor(LockedItem item, InstallFolderDescriptor& out) {
    out = InstallFolderDescriptorBytes();
    if (item == LockedItem::InstallFolder) return;
    // Not protected: the entries come from the folder above, as Windows
    // marks inherited ones.
    Put16(out.bytes + 2, kSelfRelative | kDaclPresent | kDaclAutoInherited);
    uint8_t* const acl = out.bytes + kInstallFolderDaclAt;
    for (size_t at = 8; at < Get16(acl + 2); at += Get16(acl + at + 2)) {
        acl[at + 1] = item == LockedItem::Folder ? kObjectInherit | kContainerInherit | kInheritedAce : kInheritedAce;
    }
}

bool StandardUserMay(FolderMove move, const uint8_t* descriptor, size_t bytes, const uint8_t* installer) {
    return OthersMay(descriptor, bytes, move == FolderMove::Itself ? kRenameItself : kRenameWithin, installer);
}

bool OthersMayRename(const uint8_t* folder, size_t folderBytes, const uint8_t* parent, size_t parentBytes) {
    return StandardUserMay(FolderMove::Itself, folder, folderBytes, nullptr) ||
           StandardUserMay(FolderMove::Within, parent, parentBytes, nullptr);
}
