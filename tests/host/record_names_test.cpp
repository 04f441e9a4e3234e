#include "uninstaller/record_names.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/install_manifest.h"

// Failures name the check.
void PrintTo(RecordCheck check, std::ostream* out) {
    static const char* const kNames[] = {"Usable", "Missing", "Malformed", "Unsafe", "Foreign"};
    *out << kNames[static_cast<int>(check)];
}

namespace {

// A record head of the two texts (code page 936), as ParseRecordHead gives
// it from the file.
RecordHead Head(const std::string& link, const std::string& name) {
    RecordHead head;
    std::string bytes(kRecordHeadBytes, '\0');
    bytes.replace(0, link.size(), link);
    bytes.replace(kRecordLinkBytes, name.size(), name);
    EXPECT_TRUE(ParseRecordHead(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), head));
    return head;
}

// ASCII text in UTF-16, as the uninstaller converts it from code page 936.
std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

RecordCheck Check(const std::string& link, const std::string& name, const OwnNames& own) {
    return CheckRecordNames(Head(link, name), Wide(link).c_str(), Wide(name).c_str(), own);
}

const OwnNames kKavrin{"kavrin", "Kavrin Client"};

// Each name the product's own but for one unsafe part: refused as unsafe,
// whatever the other check would say.
TEST(RecordNames, AnUnsafePartOfTheProductsOwnNamesIsRefusedAsUnsafe) {
    struct Case {
        const char* label;
        const char* link;
        const char* name;
    } cases[] = {
        {"LinkNameWithAFolder", "..\\..\\kavrin.lnk", "Kavrin Client"},
        {"LinkNameWithASlash", "../kavrin.lnk", "Kavrin Client"},
        {"LinkNameWithADrive", "C:kavrin.lnk", "Kavrin Client"},
        {"LinkNameNotALink", "kavrin.exe", "Kavrin Client"},
        {"LinkNameOfTheSuffixAlone", ".lnk", "Kavrin Client"},
        {"DisplayNameWithABackslash", "kavrin.lnk", "..\\Kavrin Client"},
        {"DisplayNameWithADrive", "kavrin.lnk", "C:Kavrin Client"},
        {"DisplayNameOfDots", "kavrin.lnk", ".."},
        {"EmptyDisplayName", "kavrin.lnk", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.link, c.name, kKavrin), RecordCheck::Unsafe) << c.label;
}

// A product built with an unsafe name of its own (the manifest compiler lets
// a display name of dots through; it refuses the others, but the uninstaller
// does not rely on that): the record that repeats it byte for byte is still
// refused. A start-menu folder named ".." is the programs folder's parent.
TEST(RecordNames, TheProductsOwnUnsafeNamesAreRefusedAsUnsafe) {
    struct Case {
        const char* label;
        OwnNames own;
        const char* link;
        const char* name;
    } cases[] = {
        {"DisplayNameOfDots", {"kavrin", ".."}, "kavrin.lnk", ".."},
        {"DisplayNameOfOneDot", {"kavrin", "."}, "kavrin.lnk", "."},
        {"DisplayNameWithASlash", {"kavrin", "a/b"}, "kavrin.lnk", "a/b"},
        {"EmptyShortcutName", {"", "Kavrin Client"}, ".lnk", "Kavrin Client"},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.link, c.name, c.own), RecordCheck::Unsafe) << c.label;
}

TEST(RecordNames, PlainNamesOtherThanTheProductsOwnAreForeign) {
    struct Case {
        const char* label;
        const char* link;
        const char* name;
    } cases[] = {
        {"AnotherProductsNames", "rt-uninstall.lnk", "rt-uninstall"},
        {"AnotherLinkName", "rt-uninstall.lnk", "Kavrin Client"},
        {"AnotherDisplayName", "kavrin.lnk", "rt-uninstall"},
        {"LinkNameInAnotherCase", "KAVRIN.LNK", "Kavrin Client"},
        {"DisplayNameInAnotherCase", "kavrin.lnk", "KAVRIN CLIENT"},
        {"DisplayNameCutShort", "kavrin.lnk", "Kavrin"},
    };
    for (const Case& c : cases) EXPECT_EQ(Check(c.link, c.name, kKavrin), RecordCheck::Foreign) << c.label;
}

TEST(RecordNames, TheProductsOwnPlainNamesAreUsable) {
    EXPECT_EQ(Check("kavrin.lnk", "Kavrin Client", kKavrin), RecordCheck::Usable);
    EXPECT_EQ(Check("...lnk", "Kavrin Client", OwnNames{"..", "Kavrin Client"}), RecordCheck::Usable);

    // The shipped product's names, "澈禾.lnk" and "澈禾", as its installer
    // writes them.
    ASSERT_STREQ(Manifest.ShortcutName, "\xB3\xBA\xBA\xCC");
    ASSERT_STREQ(Manifest.ProductDisplayName, "\xB3\xBA\xBA\xCC");
    const RecordHead head = Head(std::string(Manifest.ShortcutName) + ".lnk", Manifest.ProductDisplayName);
    const OwnNames shipped{Manifest.ShortcutName, Manifest.ProductDisplayName};
    EXPECT_EQ(CheckRecordNames(head, u"\u6f88\u79be.lnk", u"\u6f88\u79be", shipped), RecordCheck::Usable);
    EXPECT_EQ(CheckRecordNames(Head("..\\" + std::string(Manifest.ShortcutName) + ".lnk", Manifest.ProductDisplayName),
                               u"..\\\u6f88\u79be.lnk", u"\u6f88\u79be", shipped),
              RecordCheck::Unsafe);
}

}  // namespace
