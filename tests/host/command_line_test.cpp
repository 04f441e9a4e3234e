/*
 * Checks how ClassifyCommandLine maps an argv array and a build-time silent flag to a RunForm,
 * trying the forms in a fixed order. IsSilentSwitch accepts a switch only by exact ASCII case
 * folding. ParseDecimal skips leading blanks, takes an optional sign and stops at the first
 * non-digit. It gives 0 when no digits follow and clamps out-of-range values to the int32 limits.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row: the argv with the program path first, whether the build makes silence the default, and
// the form expected.
struct GrammarCase {
    std::vector<const char16_t*> argv;
    bool silentByDefault;
    RunForm expected;
};

class Grammar : public ::testing::TestWithParam<GrammarCase> {};

TEST_P(Grammar, ChoosesTheFormInTableOrder) {
    const GrammarCase& c = GetParam();
    EXPECT_EQ(ClassifyCommandLine(static_cast<int>(c.argv.size()), c.argv.data(), c.silentByDefault), c.expected);
}

// The program path that starts every argv, as argv[0] does.
const char16_t* P = u"C:\\dl\\kavrin_setup.exe";

// Traced from the rows: a silent switch, a second argument and a folder give SilentFolderOnly; one
// more value gives SilentWithLaunch and two give SilentFull. A seventh argument drops back to
// SilentSwitchOnly, not Wizard. "/silent" and "/ss" are not switches, and a switch that is not
// argv[1] leaves the wizard.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Grammar,
    ::testing::Values(GrammarCase{{P}, false, RunForm::Wizard}, GrammarCase{{P, u"D:\\Apps"}, false, RunForm::Wizard},
                      GrammarCase{{P, u"/s"}, false, RunForm::SilentSwitchOnly},
                      GrammarCase{{P, u"/S"}, false, RunForm::SilentSwitchOnly},
                      GrammarCase{{P, u"/VerySilent", u"x"}, false, RunForm::SilentSwitchOnly},
                      GrammarCase{{P, u"/s", u"x", u"D:\\Apps"}, false, RunForm::SilentFolderOnly},
                      GrammarCase{{P, u"/s", u"x", u"D:\\Apps", u"0"}, false, RunForm::SilentWithLaunch},
                      GrammarCase{{P, u"/verysilent", u"x", u"D:\\Apps", u"1", u"0"}, false, RunForm::SilentFull},
                      GrammarCase{
                          {P, u"/s", u"x", u"D:\\Apps", u"1", u"0", u"extra"}, false, RunForm::SilentSwitchOnly},
                      GrammarCase{{P, u"/silent", u"x", u"D:\\Apps"}, false, RunForm::Wizard},
                      GrammarCase{{P, u"/ss"}, false, RunForm::Wizard}, GrammarCase{{P, u"s"}, false, RunForm::Wizard},
                      GrammarCase{{P, u"x", u"/s", u"D:\\Apps"}, false, RunForm::Wizard},
                      // The build switch comes after the three folder forms and before the
                      // switch-only form.
                      GrammarCase{{P}, true, RunForm::SilentByBuildSwitch},
                      GrammarCase{{P, u"/s"}, true, RunForm::SilentByBuildSwitch},
                      GrammarCase{{P, u"D:\\Apps"}, true, RunForm::SilentByBuildSwitch},
                      GrammarCase{{P, u"/s", u"x", u"D:\\Apps"}, true, RunForm::SilentFolderOnly},
                      GrammarCase{{P, u"/S", u"x", u"D:\\Apps", u"1", u"1"}, true, RunForm::SilentFull}));

// Only "/s" and "/verysilent" pass, in any mix of ASCII case. A non-ASCII letter, a trailing
// blank, the empty text and null are all refused.
TEST(SilentSwitch, FoldsOnlyAsciiLetters) {
    EXPECT_TRUE(IsSilentSwitch(u"/VERYSILENT"));
    EXPECT_TRUE(IsSilentSwitch(u"/s"));
    EXPECT_FALSE(IsSilentSwitch(u"/\u017F"));  // LATIN SMALL LETTER LONG S folds to "s" in Unicode
    EXPECT_FALSE(IsSilentSwitch(u"/s "));
    EXPECT_FALSE(IsSilentSwitch(u""));
    EXPECT_FALSE(IsSilentSwitch(nullptr));
}

TEST(ParseDecimal, FollowsWideStringToLong) {
    struct Case {
        const char16_t* text;
        int32_t value;
    } cases[] = {
        {u"1", 1},
        {u"0", 0},
        {u"  1", 1},
        {u"\t+1", 1},
        {u"-1", -1},
        {u"1abc", 1},
        {u"abc", 0},
        {u"", 0},
        {u"01", 1},
        {u" - 1", 0},
        {u"2147483647", 2147483647},
        {u"2147483648", 2147483647},
        {u"-2147483648", INT32_MIN},
        {u"99999999999999999999", 2147483647},
        {u"-99999999999999999999", INT32_MIN},
        {u"4294967297", 2147483647},
    };
    // Overflow clamps rather than wraps: "2147483648" and "4294967297" both give INT32_MAX. " - 1"
    // gives 0 because the sign must touch the digits.
    for (const Case& c : cases) {
        // The row's index comes from the pointer difference, naming the failing case.
        EXPECT_EQ(ParseDecimal(c.text), c.value) << "text index " << (&c - cases);
    }
}

}  // namespace
