// What an install folder's text may be, and matching names to payload entries.
#include "engine/folder_rules.h"
#include "engine/payload_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "中" in code page 936, and a double-byte character whose trail bytes are
// "\" (0x5C) and "|" (0x7C).
const std::string kZhong = "\xD6\xD0";
const std::string kTrail5C = "\x81\x5C";
const std::string kTrail7C = "\x81\x7C";

struct TextCase {
    std::string text;
    FolderTextVerdict verdict;
};

TEST(FolderText, HostileAndOrdinaryFolders) {
    using V = FolderTextVerdict;
    const TextCase cases[] = {
        {"D:\\Apps\\kavrin", V::Usable},
        {"C:/Program Files/kavrin", V::Usable},
        {"D:\\" + kZhong + "\\kavrin", V::Usable},
        {"D:\\" + kTrail5C + "\\" + kTrail7C, V::Usable},  // trail bytes are not "\" or "|"
        {"..\\kv_up", V::Usable},                          // relative: made absolute afterwards
        {".\\kv", V::Usable},
        {"", V::Empty},
        {"C:\\x\" C:\\evil", V::ForbiddenCharacter},
        {"C:\\a|b", V::ForbiddenCharacter},
        {"C:\\a<b", V::ForbiddenCharacter},
        {"C:\\a*", V::ForbiddenCharacter},
        {"C:\\a\tb", V::ForbiddenCharacter},
        {"C:\\a:b", V::ForbiddenCharacter},  // an alternate data stream
        {"kv:x", V::ForbiddenCharacter},
        {"\\\\.\\C:\\x", V::DeviceOrNetwork},
        {"\\\\?\\C:\\x", V::DeviceOrNetwork},
        {"\\\\.\\NUL", V::DeviceOrNetwork},
        {"\\\\server\\share\\kv", V::DeviceOrNetwork},
        {"//server/share", V::DeviceOrNetwork},
        {"C:\\kav ", V::NameEndsWithDotOrBlank},  // "C:\kav😀" after its character became a blank
        {"C:\\ ", V::NameEndsWithDotOrBlank},     // "C:\😀"
        {"C:\\kav.\\x", V::NameEndsWithDotOrBlank},
        {"C:\\kav...", V::NameEndsWithDotOrBlank},
    };
    for (const TextCase& c : cases) EXPECT_EQ(CheckFolderText(c.text.c_str()), c.verdict) << c.text;
}

TEST(FolderText, DriveRoots) {
    for (const char* root : {"C:", "C:\\", "c:/", "Z:\\"}) EXPECT_TRUE(IsDriveRoot(root)) << root;
    for (const char* folder : {"C:\\x", "C:x", "\\", "CC:\\", ""}) EXPECT_FALSE(IsDriveRoot(folder)) << folder;
}

TEST(PayloadNames, MatchByFileNotBySpelling) {
    EXPECT_TRUE(PayloadEntryMatches("Tallyman.exe", "tallyman.EXE install", 12));
    EXPECT_TRUE(PayloadEntryMatches("offer tool/NetMender.exe", "offer tool\\NetMender.exe --x", 24));
    EXPECT_FALSE(PayloadEntryMatches("Tallyman.exe", "Tallyman.ex", 11));  // a prefix only
    EXPECT_FALSE(PayloadEntryMatches("Tallyman.ex", "Tallyman.exe", 12));  // longer than the entry
    EXPECT_FALSE(PayloadEntryMatches("data/a.exe", "data/b.exe", 10));
    // The trail byte 0x5C is not a separator and letters inside a
    // double-byte character are not folded.
    const std::string entry = kTrail5C + "/a.exe";
    EXPECT_TRUE(PayloadEntryMatches(entry.c_str(), (kTrail5C + "\\A.exe").c_str(), entry.size()));
    const std::string upper = "\x81\x41.exe", lower = "\x81\x61.exe";
    EXPECT_FALSE(PayloadEntryMatches(upper.c_str(), lower.c_str(), lower.size()));
}

}  // namespace
