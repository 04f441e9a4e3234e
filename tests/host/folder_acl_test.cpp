// The install folder's security descriptor, read back as Windows lays it out,
// and which folder permissions let a standard user write.
#include "engine/folder_acl.h"

#include <gtest/gtest.h>

#include <cstdint>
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

TEST(InstallFolderDescriptor, IsProgramFilesLikeOwnedByAdministratorsAndProtected) {
    const InstallFolderDescriptor& d = InstallFolderDescriptorBytes();
    const uint8_t* b = d.bytes;
    EXPECT_EQ(b[0], 1) << "revision";
    // Self-relative, DACL present, DACL protected (no ACE from the folder above).
    EXPECT_EQ(Le16(b + 2), 0x8000 | 0x0004 | 0x1000);
    EXPECT_EQ(Le32(b + 8), 0u) << "no group";
    EXPECT_EQ(Le32(b + 12), 0u) << "no SACL";
    ASSERT_LT(Le32(b + 4), kInstallFolderDescriptorBytes);
    EXPECT_EQ(SidText(b + Le32(b + 4)), "S-1-5-32-544") << "owner: Administrators";

    const uint32_t daclAt = Le32(b + 16);
    ASSERT_LT(daclAt + 8, kInstallFolderDescriptorBytes);
    const uint8_t* acl = b + daclAt;
    EXPECT_EQ(acl[0], 2) << "ACL revision";
    EXPECT_EQ(daclAt + Le16(acl + 2), kInstallFolderDescriptorBytes) << "the DACL ends the descriptor";
    std::vector<Ace> aces;
    size_t at = 8;
    for (int i = 0; i < Le16(acl + 4); ++i) {
        const uint8_t* ace = acl + at;
        ASSERT_LE(at + Le16(ace + 2), Le16(acl + 2));
        aces.push_back({ace[0], ace[1], Le32(ace + 4), SidText(ace + 8)});
        at += Le16(ace + 2);
    }
    EXPECT_EQ(at, Le16(acl + 2));
    // Allowed (type 0), inherited by files and folders (OI | CI = 3).
    const std::vector<Ace> expected = {
        {0, 3, 0x001F01FF, "S-1-5-18"},      // SYSTEM: full control
        {0, 3, 0x001F01FF, "S-1-5-32-544"},  // Administrators: full control
        {0, 3, 0x001200A9, "S-1-5-32-545"},  // Users: read and execute
    };
    EXPECT_EQ(aces, expected);
    EXPECT_FALSE(GrantsStandardUsersWrite(acl, Le16(acl + 2)));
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

TEST(GrantsStandardUsersWrite, ReadsWhoMayWriteFromTheFolderAcl) {
    constexpr uint32_t kModify = 0x001301BF, kFull = 0x001F01FF, kReadExecute = 0x001200A9;
    const TestAce system = {0, 3, kFull, 5, {18}};
    const TestAce admins = {0, 3, kFull, 5, {32, 544}};
    const struct {
        const char* what;
        std::vector<TestAce> aces;
        bool writable;
    } cases[] = {
        {"Program Files", {system, admins, {0, 3, kReadExecute, 5, {32, 545}}}, false},
        {"a drive's root: Authenticated Users may modify", {system, admins, {0, 3, kModify, 5, {11}}}, true},
        {"Users may add folders (C:\\ on older Windows)", {admins, {0, 2, 0x00000004, 5, {32, 545}}}, true},
        {"Everyone may add files", {admins, {0, 0, 0x00000002, 1, {0}}}, true},
        {"INTERACTIVE may change the permissions", {admins, {0, 0, 0x00040000, 5, {4}}}, true},
        {"Users' GENERIC_WRITE for what the folder holds", {admins, {0, 0x0B, 0x40000000, 5, {32, 545}}}, true},
        {"a deny ACE for Everyone", {admins, {1, 3, kFull, 1, {0}}}, false},
        {"CREATOR OWNER's full control", {admins, {0, 0x0B, kFull, 3, {0}}}, false},
        {"another user's SID", {admins, {0, 3, kFull, 5, {21, 1, 2, 3}}}, false},
        {"no ACE at all: nobody but the owner", {}, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> acl = MakeAcl(c.aces);
        EXPECT_EQ(GrantsStandardUsersWrite(acl.data(), acl.size()), c.writable) << c.what;
    }
    // No DACL (everyone may do everything), and ACLs that cannot be read.
    EXPECT_TRUE(GrantsStandardUsersWrite(nullptr, 0));
    std::vector<uint8_t> cut = MakeAcl({admins, {0, 3, kReadExecute, 5, {32, 545}}});
    cut.resize(cut.size() - 4);
    EXPECT_TRUE(GrantsStandardUsersWrite(cut.data(), cut.size())) << "an ACE running past the end";
    std::vector<uint8_t> lying = MakeAcl({admins});
    lying[4] = 5;  // five ACEs announced, one there
    EXPECT_TRUE(GrantsStandardUsersWrite(lying.data(), lying.size()));
}

}  // namespace
