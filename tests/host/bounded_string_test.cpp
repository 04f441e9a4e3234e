/*
 * Tests BoundedString, a fixed-capacity string whose capacity counts the terminator, so a capacity
 * of 8 holds 7 units. An assign, append or push_back that would not fit returns false and leaves
 * the old text as it was. truncate only ever shortens, and resync recounts the size from the
 * writable buffer. assign also accepts a pointer into the string's own text.
 */
#include "platform/bounded_string.h"

#include <gtest/gtest.h>

#include <string>

TEST(BoundedString, RefusesWhatDoesNotFitAndKeepsItsText) {
    BoundedString<char16_t, 8> s;  // 7 units and the terminator
    EXPECT_TRUE(s.assign(u"abc"));
    EXPECT_TRUE(s.append(u"defg"));
    EXPECT_EQ(s.size(), 7u);
    EXPECT_FALSE(s.push_back(u'h'));
    EXPECT_FALSE(s.append(u"h"));
    EXPECT_EQ(std::u16string(s.c_str()), u"abcdefg");
    // Eight units is one more than the 7 that fit, so the call is refused and "abcdefg" stays.
    EXPECT_FALSE(s.assign(u"12345678"));
    EXPECT_EQ(std::u16string(s.c_str()), u"abcdefg");
    s.truncate(3);
    EXPECT_EQ(std::u16string(s.c_str()), u"abc");
    // A length above the current size changes nothing: the size stays 3.
    s.truncate(5);
    EXPECT_EQ(s.size(), 3u);
}

TEST(BoundedString, ResyncRefusesATextWithoutTerminator) {
    BoundedString<char, 6> s;  // 5 units and the terminator
    const char filled[] = "abc";
    for (size_t i = 0; i < sizeof filled; ++i) s.writable()[i] = filled[i];
    EXPECT_TRUE(s.resync());
    EXPECT_EQ(std::string(s.c_str()), "abc");
    EXPECT_EQ(s.size(), 3u);

    // What a call that filled every unit without a terminator leaves.
    for (size_t i = 0; i < s.capacity(); ++i) s.writable()[i] = 'x';
    // All 6 units are 'x' and no terminator lies within capacity, so resync fails and leaves the
    // string empty rather than reading past it.
    EXPECT_FALSE(s.resync());
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(std::string(s.c_str()), "");
}

TEST(BoundedString, AssignTakesItsOwnTextOrAPartOfIt) {
    struct Case {
        size_t from;  // units of the string's own text skipped
        const char16_t* result;
    };
    // Offsets 3 and 8 skip "C:\" and "C:\Apps\"; 14 points at the terminator itself and gives the
    // empty text.
    const Case cases[] = {{0, u"C:\\Apps\\kavrin"}, {3, u"Apps\\kavrin"}, {8, u"kavrin"}, {14, u""}};
    for (const Case& c : cases) {
        BoundedString<char16_t, 16> s;
        ASSERT_TRUE(s.assign(u"C:\\Apps\\kavrin"));
        EXPECT_TRUE(s.assign(s.c_str() + c.from)) << c.from;
        EXPECT_EQ(std::u16string(s.c_str()), c.result) << c.from;
        EXPECT_EQ(s.size(), std::u16string(c.result).size()) << c.from;
    }
}
