#include "platform/bounded_string.h"

#include <gtest/gtest.h>

TEST(BoundedString, RefusesWhatDoesNotFitAndKeepsItsText) {
    BoundedString<char16_t, 8> s;  // 7 units and the terminator
    EXPECT_TRUE(s.assign(u"abc"));
    EXPECT_TRUE(s.append(u"defg"));
    EXPECT_EQ(s.size(), 7u);
    EXPECT_FALSE(s.push_back(u'h'));
    EXPECT_FALSE(s.append(u"h"));
    EXPECT_EQ(std::u16string(s.c_str()), u"abcdefg");
    EXPECT_FALSE(s.assign(u"12345678"));
    EXPECT_EQ(std::u16string(s.c_str()), u"abcdefg");
    s.truncate(3);
    EXPECT_EQ(std::u16string(s.c_str()), u"abc");
    s.truncate(5);
    EXPECT_EQ(s.size(), 3u);
}
