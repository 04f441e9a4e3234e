// The wizard's decisions that need no window: the folder shortening, the
// welcome page's layout, space and button rules, the position handed back to
// it, and which messages restart a message loop's idle processing.
#include <gtest/gtest.h>

#include <string>

#include "platform/loop_rules.h"
#include "wizard/shorten_path.h"
#include "wizard/welcome_rules.h"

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

TEST(WelcomeRules, GatedLayoutOnlyWhenBothAgreementPageTextsAreSet) {
    EXPECT_EQ(ChooseWelcomeLayout(u"", u""), WelcomeLayout::Full);
    EXPECT_EQ(ChooseWelcomeLayout(nullptr, nullptr), WelcomeLayout::Full);
    EXPECT_EQ(ChooseWelcomeLayout(u"https://a", u""), WelcomeLayout::Full);
    EXPECT_EQ(ChooseWelcomeLayout(u"", u"x"), WelcomeLayout::Full);
    EXPECT_EQ(ChooseWelcomeLayout(u"https://a", u"x"), WelcomeLayout::Gated);
    EXPECT_EQ(WelcomePageSize(WelcomeLayout::Full).width, 550);
    EXPECT_EQ(WelcomePageSize(WelcomeLayout::Full).height, 400);
    EXPECT_EQ(WelcomePageSize(WelcomeLayout::Gated).width, 450);
    EXPECT_EQ(WelcomePageSize(WelcomeLayout::Gated).height, 300);
}

TEST(WelcomeRules, ExactlyTwentyTwoMegabytesPass) {
    EXPECT_TRUE(EnoughFreeSpace(22.0f));
    EXPECT_TRUE(EnoughFreeSpace(1e6f));
    EXPECT_FALSE(EnoughFreeSpace(21.99f));
    EXPECT_FALSE(EnoughFreeSpace(21.9f));
    EXPECT_FALSE(EnoughFreeSpace(0.0f));  // the free space could not be read
}

TEST(WelcomeRules, CustomInstallButtonStandsRightOfTheFolderText) {
    EXPECT_EQ(CustomInstallButtonX(0), 244);
    EXPECT_EQ(CustomInstallButtonX(101), 294);  // the division truncates
    EXPECT_EQ(CustomInstallButtonX(300), 394);
}

TEST(WelcomeRules, ShowPositionKeepsNegativeCoordinates) {
    const struct {
        int x, y;
    } cases[] = {{0, 0}, {100, 200}, {-1, -1}, {-1920, 30}, {40, -1080}, {32767, -32768}};
    for (const auto& c : cases) {
        const ScreenPosition back = UnpackShowPosition(PackShowPosition(c.x, c.y));
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
    }
    // A window 8 pixels above the primary screen, as a 32-bit lParam.
    EXPECT_EQ(UnpackShowPosition(static_cast<intptr_t>(static_cast<int32_t>(0x0064FFF8u))).y, -8);
    EXPECT_EQ(UnpackShowPosition(static_cast<intptr_t>(static_cast<int32_t>(0x0064FFF8u))).x, 100);
}

TEST(LoopRules, MouseMovesPaintsAndTheSystemTimerDoNotRestartIdleProcessing) {
    EXPECT_FALSE(IsIdleMessage(0x0200));  // WM_MOUSEMOVE
    EXPECT_FALSE(IsIdleMessage(0x00A0));  // WM_NCMOUSEMOVE
    EXPECT_FALSE(IsIdleMessage(0x000F));  // WM_PAINT
    EXPECT_FALSE(IsIdleMessage(0x0118));  // system timer
    EXPECT_TRUE(IsIdleMessage(0x0113));   // WM_TIMER
    EXPECT_TRUE(IsIdleMessage(0x0202));   // WM_LBUTTONUP
    EXPECT_TRUE(IsIdleMessage(0x0100));   // WM_KEYDOWN
    EXPECT_TRUE(IsIdleMessage(0x2BD8));   // MSG_SUBSCRIBE
}

}  // namespace
