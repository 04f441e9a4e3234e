// The folder text shortened to fit the welcome page, one level per call.
#include <gtest/gtest.h>

#include <string>

#include "wizard/shorten_path.h"

namespace {

// The text after each call of ShortenPathOnce until it fails (the last entry
// is the text it left unchanged).
std::u16string ShortenSteps(const std::u16string& start) {
    char16_t text[kDisplayPathUnits] = {};
    start.copy(text, start.size());
    std::u16string steps;
    while (ShortenPathOnce(text, kDisplayPathUnits)) steps += std::u16string(text) + u" | ";
    return steps + u"stop: " + text;
}

struct ShortenCase {
    const char16_t* start;
    const char16_t* steps;
};

TEST(ShortenPathOnce, RemovesOneFolderLevelBeforeTheLastComponentPerCall) {
    const ShortenCase cases[] = {
        {u"C:\\Program Files\\Foo\\Bar\\app",
         u"C:\\Program Files\\Foo\\...\\app | C:\\Program Files\\...\\app | C:\\...\\app | stop: C:\\...\\app"},
        {u"C:\\app", u"stop: C:\\app"},
        {u"C:\\a\\b", u"C:\\...\\b | stop: C:\\...\\b"},
        {u"kavrin", u"stop: kavrin"},
        {u"", u"stop: "},
        {u"\\\\server\\share\\kavrin",
         u"\\\\server\\...\\kavrin | \\\\...\\kavrin | \\...\\kavrin | stop: \\...\\kavrin"},
        // An earlier "\...\" anywhere is folded first.
        {u"C:\\x\\...\\y\\z", u"C:\\x\\...\\z | C:\\...\\z | stop: C:\\...\\z"},
        // A trailing separator: the last component is empty.
        {u"C:\\a\\b\\", u"C:\\a\\...\\ | C:\\...\\ | stop: C:\\...\\"},
        // Double-byte characters are plain UTF-16 units here.
        {u"D:\\程序\\澈禾\\安装", u"D:\\程序\\...\\安装 | D:\\...\\安装 | stop: D:\\...\\安装"},
    };
    for (const ShortenCase& c : cases) EXPECT_EQ(ShortenSteps(c.start), c.steps);
}

TEST(ShortenPathOnce, RefusesOtherCapacitiesAndResultsThatDoNotFit) {
    char16_t text[kDisplayPathUnits] = u"C:\\a\\b\\c";
    EXPECT_FALSE(ShortenPathOnce(text, 259));
    EXPECT_FALSE(ShortenPathOnce(text, 261));
    EXPECT_EQ(std::u16string(text), u"C:\\a\\b\\c");

    // An empty folder name between two separators grows the text by four
    // units: at 257 units the result no longer fits 259.
    std::u16string full = u"C:" + std::u16string(251, u'x') + u"\\\\ab";
    ASSERT_EQ(full.size(), 257u);
    char16_t buffer[kDisplayPathUnits] = {};
    full.copy(buffer, full.size());
    EXPECT_FALSE(ShortenPathOnce(buffer, kDisplayPathUnits));
    EXPECT_EQ(std::u16string(buffer), full);
}

}  // namespace
