// How the reporting tool finds the event on its own command line.
#include <gtest/gtest.h>

#include "reporter/command_tail.h"

namespace {

TEST(CommandTail, IsEverythingAfterTheProgramToken) {
    struct Case {
        const char* commandLine;
        const char* tail;
    };
    const Case cases[] = {
        // Quoted program path with blanks, as the installer writes it for a
        // temporary folder with blanks.
        {"\"C:\\Users\\Li Lei\\AppData\\Local\\Temp\\Ver1A2B.tmp\" 61730254_2016/2.40712.13005/2 startinstall",
         "61730254_2016/2.40712.13005/2 startinstall"},
        // Unquoted path: the program token ends at the first blank.
        {"C:\\Temp\\Ver1A2B.tmp 61730254_2016/2.40712.13005/3 cancelinstall",
         "61730254_2016/2.40712.13005/3 cancelinstall"},
        // Blanks and tabs between program and event are skipped; those inside
        // and after the event are the event's.
        {"C:\\Temp\\Col0F3E.tmp  \t  offer 7/1  canceladdsoftware  ", "offer 7/1  canceladdsoftware  "},
        {"\"C:\\Temp\\Col0F3E.tmp\"\toffer", "offer"},
        // Quotes in the event are kept.
        {"C:\\Temp\\Ver1A2B.tmp \"quoted\" event", "\"quoted\" event"},
        // A Chinese user folder in code page 936 (张三: D5 C5 C8 FD), bytes
        // >= 0x80 that are not blanks; the event is 澈禾 (B3 BA BA CC).
        {"C:\\Users\\\xD5\xC5\xC8\xFD\\AppData\\Local\\Temp\\Ver1A2B.tmp \xB3\xBA\xBA\xCC/2 startinstall",
         "\xB3\xBA\xBA\xCC/2 startinstall"},
        // The quoted token ends at its closing quote.
        {"\"C:\\a b.tmp\"x y", "x y"},
        // Nothing after the program.
        {"C:\\Temp\\Ver1A2B.tmp", ""},
        {"C:\\Temp\\Ver1A2B.tmp   ", ""},
        {"\"C:\\Program Files\\Ver1A2B.tmp\"", ""},
        {"\"C:\\Program Files\\Ver1A2B.tmp event", ""},  // unterminated quote
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(CommandTail(c.commandLine), c.tail) << c.commandLine;
    EXPECT_STREQ(CommandTail(nullptr), "");
}

}  // namespace
