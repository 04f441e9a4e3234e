// What an install folder's text may be, and matching names to payload entries.
#include "engine/folder_rules.h"
#include "engine/payload_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Each text is checked in the default mode, where a name ending in a dot or blank is refused. In
// the table, a colon passes only as the second byte after a single drive letter: "C:\a:b" and
// "kv:x" are refused.
TEST(FolderText, HostileAndOrdinaryFolders) {
    using V = FolderTextVerdict;
    // Double-byte cases only pass if the check walks the text by characters. If it walked bytes,
    // kTrail5C would split at its 0x5C byte and kTrail7C would hit a forbidden "|".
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
    // The text is streamed into the failure message so a failing case can be identified.
    for (const TextCase& c : cases) EXPECT_EQ(CheckFolderText(c.text.c_str()), c.verdict) << c.text;
}

// A typed folder's final dots are Windows' to drop; nothing else changes.
TEST(FolderText, FinalDotsLeftToWindowsOnlyAtTheEnd) {
    using V = FolderTextVerdict;
    // Each text has two expected verdicts: refused for the default mode and leftToWindows for
    // FinalDots::LeftToWindows. The second mode only relaxes dots at the very end of the whole
    // text. Dots or blanks ending an inner name, and a final blank, stay refused.
    const struct {
        std::string text;
        V refused, leftToWindows;
    } cases[] = {
        {"C:\\kav.", V::NameEndsWithDotOrBlank, V::Usable},
        {"C:\\kav...", V::NameEndsWithDotOrBlank, V::Usable},
        {"C:\\kav .", V::NameEndsWithDotOrBlank, V::Usable},  // Windows drops the blank with the dot
        {"C:\\" + kZhong + ".", V::NameEndsWithDotOrBlank, V::Usable},
        {"C:\\kav. ", V::NameEndsWithDotOrBlank, V::NameEndsWithDotOrBlank},  // a final blank is never left
        {"C:\\kav.\\x", V::NameEndsWithDotOrBlank, V::NameEndsWithDotOrBlank},
        {"C:\\kav \\x.", V::NameEndsWithDotOrBlank, V::NameEndsWithDotOrBlank},
        {"C:\\a*.", V::ForbiddenCharacter, V::ForbiddenCharacter},
        {"C:\\x\\..", V::Usable, V::Usable},
        {"C:\\kav", V::Usable, V::Usable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckFolderText(c.text.c_str()), c.refused) << c.text;
        // The same text is checked in both modes, so a case shows exactly what LeftToWindows
        // relaxes. "C:\x\.." is usable in both because ".." is a parent reference, not a name
        // ending in a dot.
        EXPECT_EQ(CheckFolderText(c.text.c_str(), FinalDots::LeftToWindows), c.leftToWindows) << c.text;
    }
}

TEST(FolderText, DriveRoots) {
    // "C:" alone counts as a root, as do either separator and a lowercase letter.
    for (const char* root : {"C:", "C:\\", "c:/", "Z:\\"}) EXPECT_TRUE(IsDriveRoot(root)) << root;
    // "C:x" is relative to drive C's current folder, so it is not a root. A two-letter prefix, a
    // bare separator and empty text are not roots either.
    for (const char* folder : {"C:\\x", "C:x", "\\", "CC:\\", ""}) EXPECT_FALSE(IsDriveRoot(folder)) << folder;
}

TEST(ReparsePoints, OnlyAVolumeRootAndTagsThatAreNotLinksAreAccepted) {
    const std::u16string volume = u"\\??\\Volume{3f1c2a70-0000-0000-0000-100000000000}\\";
    const std::u16string upperHex = u"\\??\\Volume{3F1C2A70-ABCD-EF00-0000-100000000000}\\";
    const std::u16string junction = u"\\??\\C:\\Users\\Public\\elsewhere";
    // Another product's folder on a volume reached by its GUID name.
    const std::u16string intoVolume = volume + u"Program Files (x86)\\SomeApp";
    // Drops only the final backslash, leaving "...}" without the root separator.
    const std::u16string noSeparator = volume.substr(0, volume.size() - 1);
    const std::u16string shortGuid = u"\\??\\Volume{3f1c}\\";
    const std::u16string notHex = u"\\??\\Volume{3f1c2a7g-0000-0000-0000-100000000000}\\";
    // Same length as volume, but the first group has seven digits and the second five. Only the
    // dash positions differ.
    const std::u16string dashMoved = u"\\??\\Volume{3f1c2a7-00000-0000-0000-100000000000}\\";
    // The closing brace is replaced by a backslash, so the name keeps its length and its final
    // separator.
    const std::u16string noBrace = u"\\??\\Volume{3f1c2a70-0000-0000-0000-100000000000\\\\";
    // Differs from volume only in the case of the "v". The uppercase GUID above is accepted, so
    // case is strict for the prefix but not for the hex digits.
    const std::u16string lowerVolume = u"\\??\\volume{3f1c2a70-0000-0000-0000-100000000000}\\";
    const struct {
        const char* what;
        uint32_t tag;
        const std::u16string* name;
        bool refused;
    } cases[] = {
        {"symbolic link", kReparseTagSymlink, nullptr, true},
        {"junction to a folder", kReparseTagMountPoint, &junction, true},
        {"volume mounted into a folder", kReparseTagMountPoint, &volume, false},
        {"volume root, GUID in capitals", kReparseTagMountPoint, &upperHex, false},
        {"junction into a folder of a volume", kReparseTagMountPoint, &intoVolume, true},
        {"volume without its root separator", kReparseTagMountPoint, &noSeparator, true},
        {"GUID too short", kReparseTagMountPoint, &shortGuid, true},
        {"GUID not hexadecimal", kReparseTagMountPoint, &notHex, true},
        {"GUID dash out of place", kReparseTagMountPoint, &dashMoved, true},
        {"GUID without its closing brace", kReparseTagMountPoint, &noBrace, true},
        {"volume prefix in another case", kReparseTagMountPoint, &lowerVolume, true},
        {"mount point without its data", kReparseTagMountPoint, nullptr, true},
        {"tag unreadable", 0, nullptr, true},
        {"WSL symbolic link (name surrogate)", 0xA000001D, nullptr, true},
        {"container layer link (name surrogate)", 0xA0000027, nullptr, true},
        {"global reparse (name surrogate)", 0xA0000019, nullptr, true},
        {"projected file system tombstone (name surrogate)", 0xA0000022, nullptr, true},
        {"another vendor's name surrogate", 0x20000123, nullptr, true},
        {"cloud files", 0x9000001A, nullptr, false},
        {"cloud files, sub-tag 15", 0x9000F01A, nullptr, false},
        {"OneDrive", 0x80000021, nullptr, false},
        {"deduplication", 0x80000013, nullptr, false},
        {"Windows overlay filter (compressed system files)", 0x80000017, nullptr, false},
        {"hierarchical storage", 0xC0000004, nullptr, false},
        {"container layer (WCI)", 0x80000018, nullptr, false},
        {"app execution alias", 0x8000001B, nullptr, false},
    };
    for (const auto& c : cases) {
        // Cases without a name pass a null pointer and zero units. The tag alone must then decide,
        // and a mount point without data is refused. Every refused tag labelled name surrogate has
        // bit 0x20000000 set, and no accepted tag has it. 0x9000F01A differs from 0x9000001A only
        // in bits 0x0000F000 and is accepted like it.
        EXPECT_EQ(RefusesReparsePoint(c.tag, c.name ? c.name->data() : nullptr, c.name ? c.name->size() : 0), c.refused)
            << c.what;
    }
    // Only the whole volume root counts: its name cut short anywhere is refused.
    for (size_t units = 0; units < volume.size(); ++units) {
        // Every prefix from zero units up to one short of the full name is refused. This includes
        // an empty name with a non-null pointer, so matching cannot stop early at any point.
        EXPECT_TRUE(RefusesReparsePoint(kReparseTagMountPoint, volume.data(), units)) << units << " UTF-16 units";
    }
}

// A mount point's reparse data: header, then the substitute name (and the
// print name) at the offsets it gives.
std::vector<uint8_t> MountPointData(const std::u16string& substitute, size_t claimedOffset, size_t claimedBytes) {
    // Four tag bytes, then four zero bytes, complete the 8-byte header ahead of the name fields.
    std::vector<uint8_t> data = {0x03, 0x00, 0x00, 0xA0, 0, 0, 0, 0};
    // Four 16-bit little-endian fields follow: substitute offset, substitute length in bytes,
    // print-name offset and print-name length. Offsets count from the path buffer at byte 16. The
    // print name is placed just past the substitute's terminator and has length zero. The claimed
    // values may be wrong on purpose.
    for (size_t field : {claimedOffset, claimedBytes, substitute.size() * 2 + 2, size_t{0}}) {
        data.push_back(static_cast<uint8_t>(field & 0xFF));
        data.push_back(static_cast<uint8_t>(field >> 8));
    }
    // The substitute name and its terminator are written as little-endian UTF-16. For the 17-unit
    // name below, the data is 16 + 2 × 18 = 52 bytes.
    for (char16_t unit : substitute + u'\0') {
        data.push_back(static_cast<uint8_t>(unit & 0xFF));
        data.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return data;
}

TEST(ReparsePoints, TheSubstituteNameIsReadWithinTheData) {
    const std::u16string name = u"\\??\\Volume{3f1c}\\";
    size_t offset = 0, units = 0;
    std::vector<uint8_t> data = MountPointData(name, 0, name.size() * 2);
    // With offset 0 and 34 bytes, the name lies at bytes 16 to 49, inside the 52 bytes.
    ASSERT_TRUE(MountPointSubstituteName(data.data(), data.size(), offset, units));
    EXPECT_EQ(offset, 16u);
    EXPECT_EQ(units, name.size());
    // Only the low byte of each unit is compared, which is enough for this all-ASCII name.
    for (size_t i = 0; i < units; ++i) EXPECT_EQ(data[offset + 2 * i], static_cast<uint8_t>(name[i])) << i;

    // A name that reaches past the data, a half unit, a cut header: refused.
    data = MountPointData(name, 0, name.size() * 2 + 6);
    // 16 + 0 + 40 = 56 bytes, four past the end of the 52-byte data.
    EXPECT_FALSE(MountPointSubstituteName(data.data(), data.size(), offset, units));
    data = MountPointData(name, 2, name.size() * 2 + 2);
    // 16 + 2 + 36 = 54 bytes, past the 52-byte end.
    EXPECT_FALSE(MountPointSubstituteName(data.data(), data.size(), offset, units));
    data = MountPointData(name, 1, 4);
    // An odd offset would start reading in the middle of a UTF-16 unit.
    EXPECT_FALSE(MountPointSubstituteName(data.data(), data.size(), offset, units));
    data = MountPointData(name, 0, 3);
    // An odd byte length would end reading in the middle of a unit.
    EXPECT_FALSE(MountPointSubstituteName(data.data(), data.size(), offset, units));
    // Fifteen bytes cannot hold the 16-byte header with its four name fields.
    EXPECT_FALSE(MountPointSubstituteName(data.data(), 15, offset, units));
    // The print name after it is still inside the data.
    data = MountPointData(name, 2, name.size() * 2);
    // 16 + 2 + 34 ends exactly at byte 52, so the name is accepted even though its last unit is
    // the terminator.
    EXPECT_TRUE(MountPointSubstituteName(data.data(), data.size(), offset, units));
    EXPECT_EQ(offset, 18u);
}

TEST(PayloadNames, MatchByFileNotBySpelling) {
    // The third argument is the number of bytes of the second text to compare. Text beyond it,
    // here " install", is ignored. ASCII letters match regardless of case.
    EXPECT_TRUE(PayloadEntryMatches("Tallyman.exe", "tallyman.EXE install", 12));
    // "/" in the entry matches "\" in the text, so either separator spelling refers to the same
    // file.
    EXPECT_TRUE(PayloadEntryMatches("offer tool/NetMender.exe", "offer tool\\NetMender.exe --x", 24));
    EXPECT_FALSE(PayloadEntryMatches("Tallyman.exe", "Tallyman.ex", 11));  // a prefix only
    EXPECT_FALSE(PayloadEntryMatches("Tallyman.ex", "Tallyman.exe", 12));  // longer than the entry
    EXPECT_FALSE(PayloadEntryMatches("data/a.exe", "data/b.exe", 10));
    // The trail byte 0x5C is not a separator and letters inside a
    // double-byte character are not folded.
    const std::string entry = kTrail5C + "/a.exe";
    // The entry's 0x5C trail byte must match the same byte in the text, not be equated with "/".
    // The "a" after the separator is folded against "A" because it is a single-byte character.
    EXPECT_TRUE(PayloadEntryMatches(entry.c_str(), (kTrail5C + "\\A.exe").c_str(), entry.size()));
    const std::string upper = "\x81\x41.exe", lower = "\x81\x61.exe";
    // The trail bytes 0x41 and 0x61 look like "A" and "a" but belong to double-byte characters, so
    // the entries differ.
    EXPECT_FALSE(PayloadEntryMatches(upper.c_str(), lower.c_str(), lower.size()));
}

}  // namespace
