// The options page's folder rules: the trailing "\" of a typed folder by the
// install button and by Enter, the page's forbidden characters, the drive
// form, and the folder chosen in the browser plus the product's folder. Code
// page 936 bytes: "\x81\x5C" is a character whose trail byte is "\", and
// "\x83\x7C" one whose trail byte is "|".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "wizard/options_rules.h"

namespace {

struct TrimCase {
    const char* typed;
    const char* button;
    const char* enter;
};

TEST(TrimTypedFolder, ButtonAndEnterKeepATrailByteAndDifferOnShortTexts) {
    const TrimCase cases[] = {
        {"D:\\Games\\", "D:\\Games", "D:\\Games"},
        {"C:\\", "C:", "C:\\"},  // Enter leaves texts under 5 bytes alone
        {"D:\\a\\", "D:\\a", "D:\\a"},
        {"D:\\\\", "D:\\", "D:\\\\"},  // 4 bytes: Enter keeps both
        {"\\", "", "\\"},
        {"", "", ""},
        {"D:\\Games", "D:\\Games", "D:\\Games"},
        // The last character's trail byte is the "\": nothing is removed.
        {"D:\\\x81\x5C", "D:\\\x81\x5C", "D:\\\x81\x5C"},
        {"D:\\Games\\\x81\x5C", "D:\\Games\\\x81\x5C", "D:\\Games\\\x81\x5C"},
        // A separator after such a character: the byte before it is 0x5C.
        {"D:\\\x81\x5C\\", "D:\\\x81\x5C", "D:\\\x81\x5C"},
        // After another double-byte character the "\" is kept (it might be a
        // trail byte; reading backwards cannot tell).
        {"D:\\\xD3\xCE\\", "D:\\\xD3\xCE\\", "D:\\\xD3\xCE\\"},
        // Final blanks go after the separator, as the worker trims them; the
        // first byte stays, and a blank inside stays.
        {"D:\\Games  ", "D:\\Games", "D:\\Games"},
        {"D:\\Games \\", "D:\\Games", "D:\\Games"},
        {"D:\\My Games", "D:\\My Games", "D:\\My Games"},
        {"C:\\ ", "C:\\", "C:\\"},
        {"  ", " ", " "},
        {"D:\\\xD3\xCE ", "D:\\\xD3\xCE", "D:\\\xD3\xCE"},
    };
    for (const TrimCase& c : cases) {
        DirBytes button = {}, enter = {};
        ASSERT_TRUE(StoreDir(button, c.typed));
        ASSERT_TRUE(StoreDir(enter, c.typed));
        TrimTypedFolder(button, InstallTrigger::Button);
        TrimTypedFolder(enter, InstallTrigger::Enter);
        EXPECT_STREQ(button, c.button) << "button: " << c.typed;
        EXPECT_STREQ(enter, c.enter) << "Enter: " << c.typed;
    }
}

TEST(HasForbiddenPageCharacter, ReadsCharactersFromTheFourthByte) {
    const struct {
        const char* dir;
        bool forbidden;
    } cases[] = {
        {"D:\\a*b", true},
        {"D:\\a:b", true},
        {"D:\\a/b", true},
        {"D:\\a?b", true},
        {"D:\\a\"b", true},
        {"D:\\a<b", true},
        {"D:\\a>b", true},
        {"D:\\a|b", true},
        {"*:\\x", false},  // the first three bytes are not examined
        {"D:/", false},
        {"D:\\Games", false},
        {"", false},
        // A trail byte 0x7C is part of its character, not a "|".
        {"D:\\\x83\x7C", false},
        {"D:\\\xD3\xCE\\\x83\x7C\\kavrin", false},
        {"D:\\\x83\x7C|", true},
        // A lead byte at the end of the text stands alone.
        {"D:\\a\x83", false},
    };
    for (const auto& c : cases) EXPECT_EQ(HasForbiddenPageCharacter(c.dir), c.forbidden) << c.dir;
}

TEST(HasDriveForm, NeedsAColonAndABackslashAfterTheFirstCharacter) {
    EXPECT_TRUE(HasDriveForm("D:\\"));
    EXPECT_TRUE(HasDriveForm("*:\\x"));
    EXPECT_FALSE(HasDriveForm("D:a"));
    EXPECT_FALSE(HasDriveForm("D:/a"));
    EXPECT_FALSE(HasDriveForm("C:"));
    EXPECT_FALSE(HasDriveForm(""));
    EXPECT_FALSE(HasDriveForm("\\\\server\\share"));
}

TEST(StoreChosenFolder, AppendsTheProductFolderOnce) {
    const struct {
        const char* chosen;
        const char* key;
        const char* stored;
    } cases[] = {
        {"E:\\", "kavrin", "E:\\kavrin"},
        {"E:\\Tools", "kavrin", "E:\\Tools\\kavrin"},
        {"D:\\Games", "", "D:\\Games\\kavrin"},
        {"D:\\Games", nullptr, "D:\\Games\\kavrin"},
        {"D:\\Games", "variant", "D:\\Games\\variant"},
        // A last character whose trail byte is "\" still gets its separator.
        {"D:\\\x81\x5C", "kavrin", "D:\\\x81\x5C\\kavrin"},
    };
    for (const auto& c : cases) {
        DirBytes dir = {};
        ASSERT_TRUE(StoreChosenFolder(dir, c.chosen, c.key)) << c.chosen;
        EXPECT_STREQ(dir, c.stored);
    }
}

TEST(StoreChosenFolder, NeverCutsAFolderThatDoesNotFit) {
    DirBytes dir = {};
    ASSERT_TRUE(StoreDir(dir, "C:\\old"));
    // 252 + "\" + "kavrin" = 259 bytes fits; one byte more does not.
    const std::string fits = "D:\\" + std::string(249, 'a');
    ASSERT_TRUE(StoreChosenFolder(dir, fits.c_str(), "kavrin"));
    EXPECT_EQ(std::strlen(dir), 259u);
    EXPECT_EQ(std::string(dir), fits + "\\kavrin");

    ASSERT_TRUE(StoreDir(dir, "C:\\old"));
    const std::string tooLong = fits + "a";
    EXPECT_FALSE(StoreChosenFolder(dir, tooLong.c_str(), "kavrin"));
    EXPECT_STREQ(dir, "C:\\old");
    const std::string whole = "D:\\" + std::string(260, 'a');
    EXPECT_FALSE(StoreChosenFolder(dir, whole.c_str(), "kavrin"));
    EXPECT_STREQ(dir, "C:\\old");
}

}  // namespace
