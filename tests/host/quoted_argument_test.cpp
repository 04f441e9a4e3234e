// Quoting a program path for a command line into a bounded buffer.
#include "platform/quoted_argument.h"

#include <gtest/gtest.h>

#include <string>

TEST(AppendQuoted, QuotesAlwaysOrWhenBlankAndRefusesWhatDoesNotFit) {
    struct Case {
        const char* before;
        const char* text;
        Quotes quotes;
        bool fits;
        const char* after;
    };
    const Case cases[] = {
        {"", "C:\\a b\\x.exe", Quotes::WhenBlank, true, "\"C:\\a b\\x.exe\""},
        {"", "C:\\ab\\x.exe", Quotes::WhenBlank, true, "C:\\ab\\x.exe"},
        {"run ", "C:\\ab\\x.exe", Quotes::Always, true, "run \"C:\\ab\\x.exe\""},
        {"run ", "C:\\ab\\x.exe1", Quotes::Always, false, "run "},  // the closing quote would not fit
        {"run ", "C:\\ab\\x.exe123", Quotes::WhenBlank, false, "run "},
    };
    for (const Case& c : cases) {
        BoundedString<char, 18> out;  // 17 bytes and the terminator
        ASSERT_TRUE(out.assign(c.before));
        EXPECT_EQ(AppendQuoted(out, c.text, c.quotes), c.fits) << c.text;
        EXPECT_EQ(std::string(out.c_str()), c.after) << c.text;
    }
}
