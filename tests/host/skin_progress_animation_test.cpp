// The progress page's tick arithmetic: steps, percentages, hold and end.
#include "skin/progress_animation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <vector>

namespace {

struct Tick {
    int number;  // 1 for the first tick
    ProgressAnimation after;
    ProgressTickResult result;
};

// Runs ticks until the end of progress or `limit` ticks; the done flag is set
// before tick `finishBefore` (0: never).
std::vector<Tick> RunTicks(int finishBefore, int limit) {
    ProgressAnimation animation;
    std::atomic<bool> done{false};
    std::vector<Tick> ticks;
    for (int n = 1; n <= limit; ++n) {
        if (finishBefore != 0 && n >= finishBefore) done = true;
        const ProgressTickResult result = ProgressTick(animation, done);
        ticks.push_back({n, animation, result});
        if (result.ended) break;
    }
    return ticks;
}

TEST(ProgressTick, StepsRepeatAndSkipWhereDoubleRoundingSaysSo) {
    const std::vector<Tick> ticks = RunTicks(1, 400);
    std::vector<int> repeated, skipped;
    int previous = 0;
    for (const Tick& t : ticks) {
        if (t.number > 1 && t.after.step == previous) repeated.push_back(t.after.step);
        for (int s = previous + 1; s < t.after.step; ++s) skipped.push_back(s);
        previous = t.after.step;
    }
    EXPECT_EQ(repeated, (std::vector<int>{8, 45}));
    EXPECT_EQ(skipped, (std::vector<int>{11, 189}));
    int first284 = 0;
    for (const Tick& t : ticks) {
        if (first284 == 0 && t.after.step == kHoldStep) first284 = t.number;
    }
    EXPECT_EQ(first284, 284);
}

TEST(ProgressTick, AnInstallationFinishedBeforeTheHoldCompletesOnTick304) {
    for (int finishBefore : {1, 100, 284}) {
        const std::vector<Tick> ticks = RunTicks(finishBefore, 1000);
        ASSERT_TRUE(ticks.back().result.ended) << finishBefore;
        EXPECT_EQ(ticks.back().number, 304) << finishBefore;
        EXPECT_GT(ticks.back().after.headX, kHeadEndX);
        // Every tick shows a percentage: step / 3 up to step 300, then 100.
        int last = 0;
        for (const Tick& t : ticks) {
            ASSERT_TRUE(t.result.showPercent) << "tick " << t.number;
            EXPECT_EQ(t.result.percent, t.after.step > kLastStep ? 100 : t.after.step / 3) << "tick " << t.number;
            EXPECT_GE(t.result.percent, last);
            last = t.result.percent;
        }
        EXPECT_EQ(last, 100);
    }
}

TEST(ProgressTick, HoldsAt94WhileTheInstallationRuns) {
    const std::vector<Tick> ticks = RunTicks(0, 3000);
    ASSERT_FALSE(ticks.back().result.ended);
    std::set<int> heldFrames;
    for (const Tick& t : ticks) {
        ASSERT_LE(t.after.step, kHoldStep) << "tick " << t.number;
        ASSERT_LE(t.after.headX, kHeadEndX) << "tick " << t.number;
        if (t.result.showPercent) {
            ASSERT_LE(t.result.percent, 94);
        }
        if (t.number >= 284) {
            // Held: nothing is broadcast again, the head cycles in place.
            EXPECT_EQ(t.after.step, kHoldStep);
            EXPECT_FALSE(t.result.showPercent) << "tick " << t.number;
            heldFrames.insert(t.after.frame);
        }
    }
    EXPECT_EQ(heldFrames.size(), 3u);
    // The head stands still once its frame has wrapped during the hold.
    for (size_t i = 290; i < ticks.size(); ++i) ASSERT_EQ(ticks[i].after.headX, ticks[289].after.headX);
}

TEST(ProgressTick, RunsTo100SoonAfterALateFinish) {
    const int finishBefore = 2000;
    const std::vector<Tick> ticks = RunTicks(finishBefore, 3000);
    ASSERT_TRUE(ticks.back().result.ended);
    EXPECT_LE(ticks.back().number - finishBefore, 24);
    const Tick& released = ticks[finishBefore - 1];
    ASSERT_TRUE(released.result.showPercent);
    EXPECT_EQ(released.result.percent, 94);
    EXPECT_EQ(ticks[ticks.size() - 2].result.percent, 100);
}

}  // namespace
