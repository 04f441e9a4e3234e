#include "engine/install_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

TEST(LogLine, DecimalsAreSignedAndUnpadded) {
    struct Case {
        int64_t value;
        const char* text;
    } cases[] = {{0, "0"},
                 {183, "183"},
                 {-5, "-5"},
                 {INT32_MIN, "-2147483648"},
                 {INT64_MIN, "-9223372036854775808"},
                 {INT64_MAX, "9223372036854775807"},
                 {4294967296, "4294967296"},
                 {655359, "655359"},
                 {1000000000000000000, "1000000000000000000"}};
    for (const Case& c : cases) {
        LogLine line;
        ASSERT_TRUE(AppendDecimal(line, c.value));
        EXPECT_STREQ(line.c_str(), c.text);
    }
}

TEST(LogLine, TextModeTurnsEveryLineFeedIntoCrLf) {
    LogLine line;
    ASSERT_TRUE(AppendAsTextModeLine(line, "a\nb"));
    EXPECT_EQ(std::string(line.c_str()), "a\r\nb\r\n");
}

TEST(LogLine, ALineThatDoesNotFitLeavesTheBufferAsItWas) {
    LogLine line;
    ASSERT_TRUE(line.assign("kept"));
    const std::string tooLong(kLogLineBytes, 'x');
    EXPECT_FALSE(AppendAsTextModeLine(line, tooLong.c_str()));
    EXPECT_STREQ(line.c_str(), "kept");
    // Exactly full: the text plus CR LF takes every byte but the terminator.
    LogLine full;
    const std::string fits(kLogLineBytes - 3, 'y');
    EXPECT_TRUE(AppendAsTextModeLine(full, fits.c_str()));
    EXPECT_EQ(full.size(), kLogLineBytes - 1);
}

// What the log is never written through: a link as its folder or as the
// file, or a file with another name (a hard link). Under Wine a symbolic link
// to a file shows as a plain file, so this table is where a link as the file
// is shown.
TEST(LogItemIsLinked, ALinkOrAFileWithAnotherName) {
    constexpr uint32_t kDirectory = 0x10, kArchive = 0x20, kReparsePoint = 0x400;
    const struct {
        const char* what;
        LogItem item;
        uint32_t attributes, links;
        bool linked;
    } cases[] = {
        {"a plain file", LogItem::File, kArchive, 1, false},
        {"a file Windows made without attributes of note", LogItem::File, 0x80, 1, false},
        {"a symbolic link as the file", LogItem::File, kArchive | kReparsePoint, 1, true},
        {"a hard link as the file", LogItem::File, kArchive, 2, true},
        {"a plain folder (its own count of names is not weighed)", LogItem::Folder, kDirectory, 3, false},
        {"a junction or link as the folder", LogItem::Folder, kDirectory | kReparsePoint, 1, true},
    };
    for (const auto& c : cases) EXPECT_EQ(LogItemIsLinked(c.item, c.attributes, c.links), c.linked) << c.what;
}
