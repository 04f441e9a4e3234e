// The welcome page's layout, space and button rules, and the position
// handed back to it.
#include <gtest/gtest.h>

#include "wizard/welcome_rules.h"

namespace {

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
    const struct { int x, y; } cases[] = {{0, 0}, {100, 200}, {-1, -1}, {-1920, 30}, {40, -1080}, {32767, -32768}};
    for (const auto& c : cases) {
        const ScreenPosition back = UnpackShowPosition(PackShowPosition(c.x, c.y));
        EXPECT_EQ(back.x, c.x);
        EXPECT_EQ(back.y, c.y);
    }
    // A window 8 pixels above the primary screen, as a 32-bit lParam.
    EXPECT_EQ(UnpackShowPosition(static_cast<intptr_t>(static_cast<int32_t>(0x0064FFF8u))).y, -8);
    EXPECT_EQ(UnpackShowPosition(static_cast<intptr_t>(static_cast<int32_t>(0x0064FFF8u))).x, 100);
}

}  // namespace
