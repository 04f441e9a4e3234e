// The install folder's security descriptor, read back as Windows lays it out,
// and which folder permissions let a standard user write.
#include "engine/folder_acl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t Le32(const uint8_t* at) {
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}
uint16_t Le16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

// "S-1-5-32-544" of the SID at `sid`.
std::string SidText(const uint8_t* sid) {
    uint64_t authority = 0;
    for (int i = 2; i < 8; ++i) authority = authority << 8 | sid[i];
    std::string text = "S-" + std::to_string(sid[0]) + "-" + std::to_string(authority);
    for (int i = 0; i < sid[1]; ++i) text += "-" + std::to_string(Le32(sid + 8 + 4 * i));
    return text;
}

struct Ace {
    uint8_t type, flags;
    uint32_t mask;
    std::string sid;
    bool operator==(const Ace&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Ace& a) {
    return out << "{type " << int{a.type} << ", flags " << int{a.flags} << ", mask " << std::hex << a.mask << std::dec
               << ", " << a.sid << "}";
}

// A descriptor as Windows lays it out, read back field by field.
struct ReadDescriptor {
    uint16_t control = 0;
    std::string owner;
    std::vector<Ace> aces;
};

// Reads the self-relative descriptor `b` of `bytes` bytes (no group, no
// SACL; the DACL ending it), failing the test where its layout is wrong.
ReadDescriptor Read(const uint8_t* b, size_t bytes) {
    ReadDescriptor read;
    EXPECT_EQ(b[0], 1) << "revision";
    read.control = Le16(b + 2);
    EXPECT_EQ(Le32(b + 8), 0u) << "no group";
    EXPECT_EQ(Le32(b + 12), 0u) << "no SACL";
    if (Le32(b + 4) >= bytes || Le32(b + 16) + 8 >= bytes) {
        ADD_FAILURE() << "owner or DACL past the end";
        return read;
    }
    read.owner = SidText(b + Le32(b + 4));
    const uint32_t daclAt = Le32(b + 16);
    const uint8_t* acl = b + daclAt;
    EXPECT_EQ(acl[0], 2) << "ACL revision";
    EXPECT_EQ(daclAt + Le16(acl + 2), bytes) << "the DACL ends the descriptor";
    size_t at = 8;
    for (int i = 0; i < Le16(acl + 4); ++i) {
        const uint8_t* ace = acl + at;
        if (at + Le16(ace + 2) > Le16(acl + 2)) {
            ADD_FAILURE() << "an ACE past the ACL's end";
            return read;
        }
        read.aces.push_back({ace[0], ace[1], Le32(ace + 4), SidText(ace + 8)});
        at += Le16(ace + 2);
    }
    EXPECT_EQ(at, Le16(acl + 2));
    return read;
}

TEST(InstallFolderDescriptor, IsProgramFilesLikeOwnedByAdministratorsAndProtected) {
    const InstallFolderDescriptor& d = InstallFolderDescriptorBytes();
    const ReadDescriptor read = Read(d.bytes, kInstallFolderDescriptorBytes);
    // Self-relative, DACL present, DACL protected (no ACE from the folder above).
    EXPECT_EQ(read.control, 0x8000 | 0x0004 | 0x1000);
    EXPECT_EQ(read.owner, "S-1-5-32-544") << "owner: Administrators";
    // Allowed (type 0), inherited by files and folders (OI | CI = 3).
    const std::vector<Ace> expected = {
        {0, 3, 0x001F01FF, "S-1-5-18"},      // SYSTEM: full control
        {0, 3, 0x001F01FF, "S-1-5-32-544"},  // Administrators: full control
        {0, 3, 0x001200A9, "S-1-5-32-545"},  // Users: read and execute
    };
    EXPECT_EQ(read.aces, expected);
    // Nobody but the administration may move it or what it holds.
    EXPECT_FALSE(StandardUserMay(FolderMove::Itself, d.bytes, kInstallFolderDescriptorBytes, nullptr));
    EXPECT_FALSE(StandardUserMay(FolderMove::Within, d.bytes, kInstallFolderDescriptorBytes, nullptr));
}

// Every install folder is locked; how far the lock reaches into what it
// already holds depends only on whose the folder is, never on its entries.
TEST(InstallFolderLockScope, AFolderOfOursIsLockedWholeAnyOtherOnlyItself) {
    const struct {
        const char* what;
        bool made, registered;
        LockScope scope;
    } cases[] = {
        {"made by this run", true, false, LockScope::Whole},
        {"the product's registered installation", false, true, LockScope::Whole},
        {"made now where the registration points", true, true, LockScope::Whole},
        {"somebody's existing folder", false, false, LockScope::FolderOnly},
    };
    for (const auto& c : cases) EXPECT_EQ(InstallFolderLockScope(c.made, c.registered), c.scope) << c.what;
}

// What each locked item gets: the install folder its protected entries, and
// every item below the same entries as Windows marks inherited ones, so that
// what an earlier installation holds ends as if made under the locked folder.
TEST(LockedItemDescriptor, ItemsBelowTheFolderInheritItsEntries) {
    constexpr uint32_t kFull = 0x001F01FF, kReadExecute = 0x001200A9;
    const struct {
        const char* what;
        LockedItem item;
        uint16_t control;
        uint8_t flags;
    } cases[] = {
        // Protected; entries passed on to files and folders (OI | CI).
        {"the install folder", LockedItem::InstallFolder, 0x8000 | 0x0004 | 0x1000, 0x03},
        // Not protected, auto-inherited; entries inherited (ID) and passed on.
        {"a folder below it", LockedItem::Folder, 0x8000 | 0x0004 | 0x0400, 0x13},
        // Not protected, auto-inherited; entries inherited (ID) only.
        {"a file below it", LockedItem::File, 0x8000 | 0x0004 | 0x0400, 0x10},
    };
    for (const auto& c : cases) {
        InstallFolderDescriptor d;
        memset(d.bytes, 0xCC, sizeof d.bytes);
        LockedItemDescriptor(c.item, d);
        const ReadDescriptor read = Read(d.bytes, kInstallFolderDescriptorBytes);
        EXPECT_EQ(read.control, c.control) << c.what;
        EXPECT_EQ(read.owner, "S-1-5-32-544") << c.what;
        const std::vector<Ace> expected = {{0, c.flags, kFull, "S-1-5-18"},
                                           {0, c.flags, kFull, "S-1-5-32-544"},
                                           {0, c.flags, kReadExecute, "S-1-5-32-545"}};
        EXPECT_EQ(read.aces, expected) << c.what;
        EXPECT_FALSE(StandardUserMay(FolderMove::Itself, d.bytes, kInstallFolderDescriptorBytes, nullptr)) << c.what;
    }
}

// An ACL of ACEs given as (type, flags, mask, SID sub-authorities of the
// authority given).
struct TestAce {
    uint8_t type, flags;
    uint32_t mask;
    uint8_t authority;
    std::vector<uint32_t> sub;
};

std::vector<uint8_t> MakeAcl(const std::vector<TestAce>& aces) {
    std::vector<uint8_t> acl(8, 0);
    acl[0] = 2;
    for (const TestAce& a : aces) {
        const size_t bytes = 8 + 8 + 4 * a.sub.size();
        const size_t at = acl.size();
        acl.resize(at + bytes);
        acl[at] = a.type;
        acl[at + 1] = a.flags;
        acl[at + 2] = static_cast<uint8_t>(bytes);
        for (int i = 0; i < 4; ++i) acl[at + 4 + i] = static_cast<uint8_t>(a.mask >> (8 * i));
        acl[at + 8] = 1;
        acl[at + 9] = static_cast<uint8_t>(a.sub.size());
        acl[at + 15] = a.authority;
        for (size_t s = 0; s < a.sub.size(); ++s) {
            for (int i = 0; i < 4; ++i) acl[at + 16 + 4 * s + i] = static_cast<uint8_t>(a.sub[s] >> (8 * i));
        }
    }
    acl[2] = static_cast<uint8_t>(acl.size());
    acl[3] = static_cast<uint8_t>(acl.size() >> 8);
    acl[4] = static_cast<uint8_t>(aces.size());
    return acl;
}

// A self-relative descriptor: owner (authority, sub-authorities), then the
// DACL of `aces`; `dacl` false leaves it out (a null DACL).
std::vector<uint8_t> MakeDescriptor(uint8_t authority, const std::vector<uint32_t>& owner,
                                    const std::vector<TestAce>& aces, bool dacl = true) {
    std::vector<uint8_t> d(20, 0);
    d[0] = 1;
    const uint16_t control = 0x8000 | (dacl ? 0x0004 : 0);
    d[2] = static_cast<uint8_t>(control);
    d[3] = static_cast<uint8_t>(control >> 8);
    d[4] = 20;
    d.push_back(1);
    d.push_back(static_cast<uint8_t>(owner.size()));
    for (int i = 0; i < 5; ++i) d.push_back(0);
    d.push_back(authority);
    for (uint32_t sub : owner) {
        for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(sub >> (8 * i)));
    }
    if (dacl) {
        d[16] = static_cast<uint8_t>(d.size());
        const std::vector<uint8_t> acl = MakeAcl(aces);
        d.insert(d.end(), acl.begin(), acl.end());
    }
    return d;
}

bool MayRename(const std::vector<uint8_t>& folder, const std::vector<uint8_t>& parent) {
    return OthersMayRename(folder.data(), folder.size(), parent.data(), parent.size());
}

// Whether a user without administrator rights may rename a folder (and put
// a link in its place before a deletion at restart), from the descriptors of
// the folder and the folder above it as Windows hands them over.
TEST(OthersMayRename, OnlyTheAdministrationHoldsAFolderAndTheOneAboveIt) {
    constexpr uint32_t kFull = 0x001F01FF, kModify = 0x001301BF, kReadExecute = 0x001200A9, kSystemModify = 0x001301BF;
    constexpr uint32_t kDelete = 0x00010000, kDeleteChild = 0x00000040, kAddFolder = 0x00000004;
    const std::vector<uint32_t> ti = {80, 956008885, 3418522649u, 1831038044, 1853292631, 2271478464u};
    const std::vector<uint32_t> system = {18}, admins = {32, 544}, user = {21, 1, 2, 3, 1001};
    const TestAce tiFull = {0, 0, kFull, 5, ti}, systemFull = {0, 3, kFull, 5, system},
                  adminsFull = {0, 3, kFull, 5, admins}, usersRead = {0, 3, kReadExecute, 5, {32, 545}};
    // C:\ as Windows 10 has it: Authenticated Users may add folders to it,
    // and may change what they hold (inherit-only).
    const std::vector<uint8_t> driveRoot = MakeDescriptor(
        5, system, {adminsFull, systemFull, usersRead, {0, 0, kAddFolder, 5, {11}}, {0, 0x0B, kModify, 5, {11}}});
    const std::vector<uint8_t> programFiles = MakeDescriptor(5, ti,
                                                             {tiFull,
                                                              {0, 0x0A, 0x10000000, 5, ti},
                                                              {0, 0, kSystemModify, 5, system},
                                                              {0, 0x0B, 0x10000000, 5, system},
                                                              {0, 0, kSystemModify, 5, admins},
                                                              {0, 0x0B, 0x10000000, 5, admins},
                                                              {0, 0, kReadExecute, 5, {32, 545}},
                                                              {0, 0x0B, 0xA0000000, 5, {32, 545}},
                                                              {0, 0x0B, 0x10000000, 3, {0}},
                                                              {0, 0, kReadExecute, 15, {2, 1}}});
    const InstallFolderDescriptor& ours = InstallFolderDescriptorBytes();
    const std::vector<uint8_t> installFolder(ours.bytes, ours.bytes + kInstallFolderDescriptorBytes);
    const std::vector<uint8_t> adminFolder = MakeDescriptor(5, admins, {systemFull, adminsFull, usersRead});
    auto adminsWith = [&](TestAce extra) { return MakeDescriptor(5, admins, {systemFull, adminsFull, extra}); };

    const struct {
        const char* what;
        std::vector<uint8_t> folder, parent;
        bool mayRename;
    } cases[] = {
        {"Program Files", programFiles, driveRoot, false},
        {"an install folder with the installer's permissions, under C:\\", installFolder, driveRoot, false},
        {"a folder below Program Files", adminFolder, programFiles, false},
        {"a folder made under C:\\: Authenticated Users may modify it", adminsWith({0, 0x13, kModify, 5, {11}}),
         driveRoot, true},
        {"the user's temp folder: owned by the user",
         MakeDescriptor(5, user, {systemFull, adminsFull, {0, 3, kFull, 5, user}}), adminFolder, true},
        {"the user's own SID may delete it", adminsWith({0, 0, kDelete, 5, user}), adminFolder, true},
        {"the folder above is the user's", adminFolder, MakeDescriptor(5, user, {systemFull, adminsFull}), true},
        {"Users may delete in the folder above", adminFolder, adminsWith({0, 0, kDeleteChild, 5, {32, 545}}), true},
        {"INTERACTIVE may change its permissions", adminsWith({0, 0, 0x00040000, 5, {4}}), adminFolder, true},
        {"Everyone may take the folder above over", adminFolder, adminsWith({0, 0, 0x00080000, 1, {0}}), true},
        {"Everyone's GENERIC_ALL", adminsWith({0, 0, 0x10000000, 1, {0}}), adminFolder, true},
        {"full control only for what it holds (inherit-only)", adminsWith({0, 0x0B, kFull, 1, {0}}), adminFolder,
         false},
        {"Users may add folders to the one above", adminFolder, adminsWith({0, 0, kAddFolder, 5, {32, 545}}), false},
        {"Users may write files in it", adminsWith({0, 0, 0x00000002 | 0x00000100, 5, {32, 545}}), adminFolder, false},
        {"a deny ACE is not weighed", MakeDescriptor(5, admins, {{1, 0, kFull, 1, {0}}, {0, 0, kDelete, 1, {0}}}),
         adminFolder, true},
        {"a deny ACE alone grants nothing", MakeDescriptor(5, admins, {adminsFull, {1, 0, kFull, 1, {0}}}), adminFolder,
         false},
        {"a callback ACE counts whoever it names", adminsWith({9, 0, kDelete, 5, admins}), adminFolder, true},
        {"no DACL: everyone may do everything", MakeDescriptor(5, admins, {}, false), adminFolder, true},
        {"the folder above has no DACL", adminFolder, MakeDescriptor(5, admins, {}, false), true},
        // What Wine answers for every folder: owned by the user's SID,
        // SYSTEM and the user full control, Everyone read and execute.
        {"Wine's folders",
         MakeDescriptor(
             5, {21, 0, 0, 0, 1000},
             {{0, 3, kFull, 5, system}, {0, 3, kFull, 5, {21, 0, 0, 0, 1000}}, {0, 3, kReadExecute, 1, {0}}}),
         MakeDescriptor(5, {21, 0, 0, 0, 1000}, {{0, 3, kFull, 5, system}}), true},
    };
    for (const auto& c : cases) EXPECT_EQ(MayRename(c.folder, c.parent), c.mayRename) << c.what;

    // Descriptors that cannot be read count as the user's.
    EXPECT_TRUE(OthersMayRename(nullptr, 0, driveRoot.data(), driveRoot.size()));
    EXPECT_TRUE(MayRename(adminFolder, {})) << "the folder above not read";
    std::vector<uint8_t> absolute = adminFolder;
    absolute[3] = 0;  // not self-relative
    EXPECT_TRUE(MayRename(absolute, adminFolder));
    std::vector<uint8_t> cut = adminFolder;
    cut.resize(cut.size() - 4);
    EXPECT_TRUE(MayRename(cut, adminFolder)) << "an ACE running past the end";
    std::vector<uint8_t> far = adminFolder;
    far[16] = 0xF0;  // the DACL past the end
    EXPECT_TRUE(MayRename(far, adminFolder));
}

// Whether a folder above an install folder is refused: somebody without
// administrator rights, other than the installing account itself, may rename
// or delete it (Itself), or what it holds (Within), judged from its
// descriptor. The installing account's own folders pass: its unelevated
// programs could rename them, but UAC's split token is no boundary Windows
// defends. Under Wine every folder is the running user's.
TEST(StandardUserMay, AnyoneButTheAdministrationAndTheInstallingAccount) {
    constexpr uint32_t kFull = 0x001F01FF, kReadExecute = 0x001200A9, kWineWorldWritable = 0x001301FF;
    constexpr uint32_t kDelete = 0x00010000, kDeleteChild = 0x00000040, kAddFolder = 0x00000004;
    const std::vector<uint32_t> installing = {21, 0, 0, 0, 1000}, other = {21, 7, 8, 9, 1001}, system = {18},
                                admins = {32, 544};
    std::vector<uint8_t> installer = {1, 5, 0, 0, 0, 0, 0, 5};
    for (uint32_t sub : installing) {
        for (int i = 0; i < 4; ++i) installer.push_back(static_cast<uint8_t>(sub >> (8 * i)));
    }
    const TestAce systemFull = {0, 3, kFull, 5, system}, everyoneRead = {0, 3, kReadExecute, 1, {0}};
    // A folder as Wine shows every one (0755): the running user owns it with
    // full control, Everyone may read it.
    const std::vector<TestAce> wine = {systemFull, {0, 3, kFull, 5, installing}, everyoneRead};
    const struct {
        const char* what;
        std::vector<uint8_t> descriptor;
        FolderMove move;
        const uint8_t* trusted;
        bool may;
    } cases[] = {
        {"the installing account's own folder", MakeDescriptor(5, installing, wine), FolderMove::Itself,
         installer.data(), false},
        {"... and what it holds", MakeDescriptor(5, installing, wine), FolderMove::Within, installer.data(), false},
        {"the same folder for a deletion at restart (no account trusted)", MakeDescriptor(5, installing, wine),
         FolderMove::Itself, nullptr, true},
        {"another user's folder", MakeDescriptor(5, other, {systemFull, {0, 3, kFull, 5, other}}), FolderMove::Within,
         installer.data(), true},
        {"another user may delete it", MakeDescriptor(5, installing, {systemFull, {0, 0, kDelete, 5, other}}),
         FolderMove::Itself, installer.data(), true},
        {"Everyone may delete in it (Wine's 0777)",
         MakeDescriptor(5, installing, {systemFull, {0, 3, kWineWorldWritable, 1, {0}}}), FolderMove::Within,
         installer.data(), true},
        {"Authenticated Users may delete in it", MakeDescriptor(5, admins, {systemFull, {0, 0, kDeleteChild, 5, {11}}}),
         FolderMove::Within, installer.data(), true},
        {"Users may only add folders to it (C:\\)",
         MakeDescriptor(5, system, {systemFull, {0, 0, kAddFolder, 5, {32, 545}}}), FolderMove::Within,
         installer.data(), false},
        {"Users' deletion for what it holds only (inherit-only)",
         MakeDescriptor(5, admins, {systemFull, {0, 0x0B, kDelete, 5, {32, 545}}}), FolderMove::Itself,
         installer.data(), false},
        {"a SID that starts as the installing one and goes on", MakeDescriptor(5, {21, 0, 0, 0, 1000, 5}, {systemFull}),
         FolderMove::Itself, installer.data(), true},
        {"no DACL", MakeDescriptor(5, installing, {}, false), FolderMove::Itself, installer.data(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StandardUserMay(c.move, c.descriptor.data(), c.descriptor.size(), c.trusted), c.may) << c.what;
    }
    EXPECT_TRUE(StandardUserMay(FolderMove::Within, nullptr, 0, installer.data())) << "not read";
}

}  // namespace
