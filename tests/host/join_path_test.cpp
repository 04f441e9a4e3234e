// Joining a folder and a name into a bounded buffer (code page 936).
#include "platform/join_path.h"

#include <gtest/gtest.h>

#include <string>

TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
    struct Case {
        const char* folder;
        const char* name;
        char separator;
        const char* joined;
    };
    const Case cases[] = {
        {"C:\\Apps", "kavrin.exe", '\\', "C:\\Apps\\kavrin.exe"},
        {"C:\\", "kavrin.exe", '\\', "C:\\kavrin.exe"},  // ends with the separator already
        {"C:/Apps/", "data", '/', "C:/Apps/data"},
        {"C:/Apps/", "data", '\\', "C:/Apps/\\data"},  // only the separator inserted counts
        {"D:\\\xD5\\", "x", '\\', "D:\\\xD5\\\\x"},    // 0xD5 0x5C is one character, no separator
        {"D:\\\xD5\\\\", "x", '\\', "D:\\\xD5\\\\x"},  // ... followed by one
        {"", "x", '\\', "\\x"},
    };
    for (const Case& c : cases) {
        BoundedString<char, 32> out;
        EXPECT_TRUE(JoinPath(c.folder, c.name, out, c.separator)) << c.folder;
        EXPECT_EQ(std::string(out.c_str()), c.joined) << c.folder;
    }
}

TEST(JoinPath, RefusesWhatDoesNotFitAndLeavesNoCutPath) {
    BoundedString<char16_t, 8> out;  // 7 units and the terminator
    EXPECT_TRUE(JoinPath(u"abc", u"def", out));
    EXPECT_EQ(std::u16string(out.c_str()), u"abc\\def");
    EXPECT_FALSE(JoinPath(u"abc", u"defg", out));  // 8 units: one too many
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(JoinPath(u"abcdefgh", u"x", out));
    EXPECT_TRUE(out.empty());
}
