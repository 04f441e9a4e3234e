#include "engine/safe_names.h"

#include <gtest/gtest.h>

TEST(SafeNames, DesktopNamesMustBePlainFileNames) {
    struct Case {
        const char16_t* name;
        bool plain;
    } cases[] = {
        {u"\u6f88\u79be.lnk", true},
        {u"a.b.lnk", true},
        {u"..lnk", true},
        {u"", false},
        {u".", false},
        {u"..", false},
        {u"...", false},
        {u"..\\..\\x.lnk", false},
        {u"../x.lnk", false},
        {u"C:x.lnk", false},
        {u"C:\\x.lnk", false},
        {u"sub\\x.lnk", false},
        {u"\\\\server\\share", false},
        {nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << (&c - cases);
    }
}

TEST(SafeNames, KeyNamesMustStayDirectChildren) {
    EXPECT_TRUE(IsChildKeyName(u"\u6f88\u79be"));
    EXPECT_TRUE(IsChildKeyName(u"{3F2A7C1E-8B4D-4E6A-9C21-5D7E8F9A0B1C}"));
    EXPECT_TRUE(IsChildKeyName(u".."));  // a key name, not a path: ".." is just a name there
    EXPECT_FALSE(IsChildKeyName(u"..\\..\\Run"));
    EXPECT_FALSE(IsChildKeyName(u"x\\y"));
    EXPECT_FALSE(IsChildKeyName(u""));
    EXPECT_FALSE(IsChildKeyName(nullptr));
}
