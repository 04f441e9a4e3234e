#include "engine/sales_id.h"

#include <gtest/gtest.h>

#include <string>

TEST(SalesId, TakenFromTheInstallersFileName) {
    struct Case {
        std::string path;
        bool found;
        std::string id;
    } cases[] = {
        {"C:\\dl\\kavrin_setup+12345.exe", true, "12345"},
        {"C:\\dl\\kavrin_setup+a+b.exe", true, "a+b"},
        {"C:\\dl\\kavrin_setup+1.2.exe", true, "1.2"},
        {"C:\\dl\\kavrin_setup+7", false, ""},     // no "." after the "+"
        {"C:\\dl.v2\\kavrin_setup+7", false, ""},  // the last "." lies before the "+"
        {"C:\\dl\\kavrin_setup+.exe", false, ""},  // nothing between "+" and "."
        {"C:\\dl\\kavrin_setup.exe", false, ""},   // no "+"
        {"C:\\a+b\\kavrin_setup.exe", false, ""},  // a "+" in a folder name does not count
        {"kavrin_setup+99.exe", true, "99"},       // no folder at all
        // 表 is B1 ED; 乗 is 81 5C: its second byte is not a separator.
        {"C:\\\x81\x5C+77.exe", true, "77"},
        {"C:\\dl\\\xB1\xED+\xB3\xBA.exe", true, "\xB3\xBA"},
    };
    for (const Case& c : cases) {
        char id[kSalesIdBytes] = "garbage";
        EXPECT_EQ(ParseSalesId(c.path.c_str(), id, sizeof id), c.found) << c.path;
        EXPECT_EQ(std::string(id), c.id) << c.path;
    }
}

TEST(SalesId, AnIdThatDoesNotFitIsRefused) {
    const std::string path = "C:\\dl\\k+" + std::string(300, '9') + ".exe";
    char id[kSalesIdBytes];
    EXPECT_FALSE(ParseSalesId(path.c_str(), id, sizeof id));
    EXPECT_STREQ(id, "");
    const std::string fits = "C:\\dl\\k+" + std::string(299, '9') + ".exe";  // 299 bytes and the terminator
    EXPECT_TRUE(ParseSalesId(fits.c_str(), id, sizeof id));
}
