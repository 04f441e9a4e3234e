// The progress bar and its tick on a real page, and the fade engine's timers
// and layered opacities.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "skin/fade.h"
#include "skin/image_controls.h"
#include "skin/page_backgrounds.h"
#include "skin/percent_static.h"
#include "skin/progress_animation.h"
#include "skin/progress_bar.h"
#include "skin/skin_catalog.h"
#include "skin/subscribers.h"
#include "tests/win/skin_test_support.h"

namespace {

SkinImage Load(int id) {
    SkinImage image;
    LoadSkinImage(&image, id, kSkinResourceType);
    return image;
}

// The progress page's pieces on a 550 x 400 page painted by CThirdBkgnd.
struct ProgressPage {
    CThirdBkgnd background;
    TestPage page{40,  40,           550,
                  400, RGB(0, 0, 0), [this](HDC dc) { return background.OnEraseBackground(dc, L"正在为您安装澈禾"); }};
    CNormalImage endCap;
    CPercentStatic percent;
    ProgressBar bar;

    ProgressPage() {
        bar.Build(page.hwnd());
        endCap.Create(page.hwnd(), RECT{519, 341, 524, 354}, L"progress", WS_CHILD, 0, 1000);
        endCap.Build(kPicFillRightEnd, 5, 13);
        percent.Create(page.hwnd(), RECT{25, 270, 82, 310}, L"percentStatic", WS_CHILD | WS_VISIBLE, 0);
        percent.SetPercent(0);
        // The page only records its timers here.
        page.onTimer = [](UINT_PTR) {};
        PumpMessages(50);
    }
};

// Ticks until the end of progress or `limit` ticks; answers the ticks run.
int TickUntilEnd(ProgressPage& p, const std::atomic<bool>& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
        if (p.bar.Tick(done, p.percent, p.endCap)) return n;  // the end of progress
    }
    return limit;
}

// The tick arithmetic as this build's code computes it (the shipped i686
// build compiles it for SSE2): the same steps repeat and skip as on the host,
// and the hold begins on the 284th tick.
TEST(ProgressTick, ThisBuildRepeatsAndSkipsTheSameSteps) {
    ProgressAnimation animation;
    const std::atomic<bool> running{false};
    std::vector<int> repeated, skipped;
    int previous = 0, firstHold = 0;
    for (int n = 1; n <= 1000 && firstHold == 0; ++n) {
        ProgressTick(animation, running);
        if (n > 1 && animation.step == previous) repeated.push_back(previous);
        for (int s = previous + 1; s < animation.step; ++s) skipped.push_back(s);
        previous = animation.step;
        if (animation.step == kHoldStep) firstHold = n;
    }
    EXPECT_EQ(repeated, (std::vector<int>{8, 45}));
    EXPECT_EQ(skipped, (std::vector<int>{11, 189}));
    EXPECT_EQ(firstHold, 284);
}

TEST(ProgressBar, RunsTo100AndStopsItsTimer) {
    ProgressPage p;
    TestPage subscriber(700, 40, 40, 40, RGB(0, 0, 0));
    ASSERT_TRUE(ProcessSubscriberSet().Insert(subscriber.hwnd()));
    // The page's timer, running: the end of progress stops it (the page then
    // takes its "done" step through the flow, which wizard_test follows).
    SetTimer(p.page.hwnd(), PROGRESS_TIMER, 30, nullptr);

    std::atomic<bool> done{true};
    EXPECT_EQ(TickUntilEnd(p, done, 1000), 304);
    EXPECT_TRUE(IsWindowVisible(p.endCap.hwnd()));
    EXPECT_STREQ(p.percent.text(), L"100");
    p.page.timers.clear();
    // A tick of our own after ten of its periods: none of it came.
    SetTimer(p.page.hwnd(), 1, 300, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !p.page.timers.empty(); }, 10000));
    KillTimer(p.page.hwnd(), 1);
    EXPECT_EQ(p.page.timers.front(), 1u);

    PumpMessages(50);
    ProcessSubscriberSet().Erase(subscriber.hwnd());
    const std::vector<int>& values = subscriber.progress;
    ASSERT_FALSE(values.empty());
    for (size_t i = 1; i < values.size(); ++i) ASSERT_GE(values[i], values[i - 1]);
    EXPECT_EQ(values.back(), 100);
    EXPECT_GE(std::count(values.begin(), values.end(), 100), 2);  // every tick past step 300, and the end

    // The bar is full: the fill column across (31, 341, 490, 13), no head,
    // and the end cap over its last two columns and on to x 523.
    const SkinImage column = Load(kPicFillColumn);
    const SkinImage cap = Load(kPicFillRightEnd);
    PumpMessages(50);
    WindowDc dc(p.page.hwnd());
    int wrong = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 31; x < 519; x += 3) wrong += PixelOf(dc.get(), x, 341 + y) != ImageRgb(column, 0, y);
        for (int x = 0; x < 5; ++x) wrong += PixelOf(dc.get(), 519 + x, 341 + y) != ImageRgb(cap, x, y);
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ProgressBar, HoldsAt94WhileTheInstallationRunsWithTheHeadAtItsPlace) {
    ProgressPage p;
    std::atomic<bool> done{false};
    EXPECT_EQ(TickUntilEnd(p, done, 400), 400);  // no end while unfinished
    EXPECT_STREQ(p.percent.text(), L"94");
    EXPECT_FALSE(IsWindowVisible(p.endCap.hwnd()));

    // The fill up to the head, then the head's current frame.
    const int x = p.bar.animation().headX;
    const int frame = p.bar.animation().frame;
    ASSERT_GT(x, 31);
    ASSERT_LE(x, 500);
    const SkinImage column = Load(kPicFillColumn);
    const SkinImage head = Load(kPicHeadFrame0 + frame);
    p.bar.Paint();
    WindowDc dc(p.page.hwnd());
    int wrong = 0;
    for (int y = 0; y < 13; ++y) {
        for (int i = 31; i < x; i += 5) wrong += PixelOf(dc.get(), i, 341 + y) != ImageRgb(column, 0, y);
        for (int i = 0; i < 20; ++i) wrong += PixelOf(dc.get(), x + i, 341 + y) != ImageRgb(head, i, y);
    }
    EXPECT_EQ(wrong, 0);

    // Finished later: 100 within about 24 ticks.
    done = true;
    const int more = TickUntilEnd(p, done, 100);
    EXPECT_LE(more, 24);
    EXPECT_STREQ(p.percent.text(), L"100");
}

// Records the opacity of a layered window after each tick of a fade.
struct FadeRecorder {
    std::vector<int> opacities;
    std::vector<DWORD> times;  // GetTickCount of each tick
    void Record(HWND window) {
        BYTE alpha = 0;
        DWORD flags = 0;
        GetLayeredWindowAttributes(window, nullptr, &alpha, &flags);
        opacities.push_back(alpha);
        times.push_back(GetTickCount());
    }
};

std::vector<int> Arithmetic(int first, int step, int count) {
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(first + step * i);
    return values;
}

TEST(Fades, MainPagesFadeInAndOutOver18TimerTicks) {
    TestPage page(40, 40, 200, 100, RGB(90, 90, 90));
    EnsureLayered(page.hwnd());
    EXPECT_NE(GetWindowLongPtrW(page.hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    const struct {
        UINT timer;
        std::vector<int> expected;
    } cases[] = {
        {FADE_IN_TIMER, Arithmetic(0, 15, 18)},
        {FADE_OUT_HIDE_TIMER, Arithmetic(255, -15, 18)},
        {FADE_OUT_EXIT_TIMER, Arithmetic(255, -15, 18)},
        {FADE_OUT_END_TIMER, Arithmetic(255, -15, 18)},
        {FADE_OUT_HIDE_TIMER_ALT, Arithmetic(255, -15, 18)},
    };
    for (const auto& c : cases) {
        FadeRecorder recorder;
        PageFade fade{0, 99};
        bool ended = false;
        page.onTimer = [&](UINT_PTR id) {
            if (id != c.timer || ended) return;
            ended = MainFadeTick(page.hwnd(), fade, c.timer);
            recorder.Record(page.hwnd());
        };
        page.timers.clear();
        StartFade(page.hwnd(), fade, c.timer, kMainFadePeriodMs);
        EXPECT_EQ(fade.step, 0);
        ASSERT_TRUE(PumpUntil([&] { return ended; }, 10000)) << c.timer;
        EXPECT_EQ(recorder.opacities, c.expected) << c.timer;
        // The timer stopped with the last tick.
        const size_t ticks = page.timers.size();
        PumpMessages(100);
        EXPECT_EQ(page.timers.size(), ticks) << c.timer;
        EXPECT_EQ(fade.timer, 0u) << c.timer;
    }
}

// A fade-out asked for while the page still fades in takes over: the
// fade-in's timer stops, and a tick of it already queued changes nothing.
TEST(Fades, AFadeOutStopsTheRunningFadeInOfThePage) {
    TestPage page(40, 40, 200, 100, RGB(90, 90, 90));
    EnsureLayered(page.hwnd());
    PageFade fade;
    FadeRecorder fadeIn, fadeOut;
    bool ended = false;
    int lateFadeInTicks = 0;
    page.onTimer = [&](UINT_PTR id) {
        if (id == FADE_IN_TIMER) {
            const bool running = fade.timer == FADE_IN_TIMER;
            BYTE before = 0;
            GetLayeredWindowAttributes(page.hwnd(), nullptr, &before, nullptr);
            MainFadeTick(page.hwnd(), fade, FADE_IN_TIMER);
            if (running) {
                fadeIn.Record(page.hwnd());
            } else {
                ++lateFadeInTicks;
                BYTE after = 0;
                GetLayeredWindowAttributes(page.hwnd(), nullptr, &after, nullptr);
                EXPECT_EQ(after, before);
            }
        } else if (id == FADE_OUT_HIDE_TIMER && !ended) {
            ended = MainFadeTick(page.hwnd(), fade, FADE_OUT_HIDE_TIMER);
            fadeOut.Record(page.hwnd());
        }
    };
    StartFade(page.hwnd(), fade, FADE_IN_TIMER, kMainFadePeriodMs);
    ASSERT_TRUE(PumpUntil([&] { return fadeIn.opacities.size() >= 3; }, 10000));
    // A stale tick of the fade-in, as if it had been queued before the stop.
    PostMessageW(page.hwnd(), WM_TIMER, FADE_IN_TIMER, 0);
    StartFade(page.hwnd(), fade, FADE_OUT_HIDE_TIMER, kMainFadePeriodMs);
    const size_t fadeInTicks = fadeIn.opacities.size();
    ASSERT_TRUE(PumpUntil([&] { return ended; }, 10000));
    PumpMessages(100);
    EXPECT_EQ(fadeIn.opacities.size(), fadeInTicks);
    EXPECT_GE(lateFadeInTicks, 1);
    EXPECT_EQ(fadeOut.opacities, Arithmetic(255, -15, 18));
}

TEST(Fades, TheFinishPageRisesTo153PausesAndFadesOutHidden) {
    TestPage page(40, 40, 306, 93, RGB(90, 90, 90), nullptr, WS_EX_LAYERED);
    FadeRecorder fadeIn, fadeOut;
    PageFade fade;
    bool ended = false;
    page.onTimer = [&](UINT_PTR id) {
        if (id == FADE_IN_TIMER) {
            // The end of the fade-in is the finish page's "done" step, which
            // starts the fade-out as the flow does.
            if (FinishFadeInTick(page.hwnd(), fade)) {
                StartFade(page.hwnd(), fade, FADE_OUT_HIDE_TIMER, kFinishFadeOutPeriodMs);
            }
            fadeIn.Record(page.hwnd());
        } else if (id == FADE_OUT_HIDE_TIMER && !ended) {
            ended = FinishFadeOutTick(page.hwnd(), fade);
            fadeOut.Record(page.hwnd());
        }
    };
    const DWORD start = GetTickCount();
    StartFade(page.hwnd(), fade, FADE_IN_TIMER, kFinishFadeInPeriodMs);
    ASSERT_TRUE(PumpUntil([&] { return ended; }, 10000));
    EXPECT_EQ(fadeIn.opacities, Arithmetic(0, 9, 18));
    EXPECT_EQ(fadeOut.opacities, Arithmetic(153, -9, 18));
    EXPECT_FALSE(IsWindowVisible(page.hwnd()));
    // Held at 153 for the 66 ms period and the 500 ms pause at least.
    EXPECT_GE(fadeOut.times.front() - fadeIn.times.back(), 500u);
    EXPECT_GE(GetTickCount() - start, 500u + 17 * 20);
}

}  // namespace
