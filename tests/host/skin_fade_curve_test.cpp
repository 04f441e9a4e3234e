// Opacity sequences of the page fades and the percentage number's layout.
#include "skin/fade_curve.h"
#include "skin/percent_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::vector<int> RunFade(FadeCurve curve) {
    std::vector<int> opacities;
    int fadeStep = 0;  // every fade start resets it
    for (int guard = 0; guard < 100; ++guard) {
        const FadeTick tick = AdvanceFade(curve, fadeStep);
        opacities.push_back(tick.opacity);
        if (tick.ended) break;
    }
    return opacities;
}

std::vector<int> Arithmetic(int first, int step, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(first + step * i);
    return values;
}

TEST(FadeCurve, MainPagesFadeOver18TicksFromAndToFullOpacity) {
    EXPECT_EQ(RunFade(FadeCurve::MainIn), Arithmetic(0, 15, 18));      // 0 ... 255
    EXPECT_EQ(RunFade(FadeCurve::MainOut), Arithmetic(255, -15, 18));  // 255 ... 0
    EXPECT_EQ(RunFade(FadeCurve::MainIn).back(), 255);
    EXPECT_EQ(RunFade(FadeCurve::MainOut).back(), 0);
}

TEST(FadeCurve, TheFinishPageNeverGetsMoreOpaqueThan153) {
    EXPECT_EQ(RunFade(FadeCurve::FinishIn), Arithmetic(0, 9, 18));
    EXPECT_EQ(RunFade(FadeCurve::FinishOut), Arithmetic(153, -9, 18));
    EXPECT_EQ(RunFade(FadeCurve::FinishIn).back(), 153);
}

TEST(FadeCurve, TicksPastTheEndWrapModulo256) {
    int fadeStep = 18;
    EXPECT_EQ(AdvanceFade(FadeCurve::MainIn, fadeStep).opacity, (15 * 18) % 256);
    fadeStep = 18;
    EXPECT_EQ(AdvanceFade(FadeCurve::MainOut, fadeStep).opacity, 256 - 15);
}

TEST(PercentText, NumbersAreRightAlignedBeforeThePercentSign) {
    struct Case {
        int n;
        std::u16string text;
        int x;
    } cases[] = {
        {0, u"0", 40},   {5, u"5", 40},   {9, u"9", 40},   {10, u"10", 20},
        {42, u"42", 20}, {94, u"94", 20}, {99, u"99", 20}, {100, u"100", 0},
    };
    for (const Case& c : cases) {
        char16_t text[kPercentTextUnits];
        ASSERT_TRUE(FormatPercent(c.n, text));
        EXPECT_EQ(std::u16string(text), c.text);
        EXPECT_EQ(PercentTextX(c.n), c.x) << c.n;
    }
}

TEST(PercentText, FormatsNegativesAndRefusesWhatDoesNotFit) {
    wchar_t text[kPercentTextUnits];
    ASSERT_TRUE(FormatPercent(-100, text));  // the abandon broadcast value
    EXPECT_EQ(std::wstring(text), L"-100");
    ASSERT_TRUE(FormatPercent(9999999, text));
    EXPECT_FALSE(FormatPercent(10000000, text));
    EXPECT_EQ(text[0], 0);
    EXPECT_FALSE(FormatPercent(INT_MIN, text));
}

}  // namespace
