/*
 * Advances the progress animation by one tick, updating the caller's ProgressAnimation in place
 * and reporting what the page should show. A step repeats while the value is held back, and that
 * happens in both hold cases.
 */
#include "skin/progress_animation.h"

ProgressTickResult ProgressTick(ProgressAnimation& a, const std::atomic<bool>& finished) {
    ProgressTickResult result;
    a.value = a.value + 1.6;
    a.step = static_cast<int>(100.0 * a.value / 160.0);

    if (a.step == kHoldStep) {
        if (finished.load(std::memory_order_acquire)) {
            result.showPercent = true;
            result.percent = a.step / 3;
        } else {
            a.value = a.value - 1.6;  // hold: the next tick lands on the same step
        }
    } else {
        result.showPercent = true;
        // Step 300 gives 300 / 3 = 100, and every later step is capped at 100.
        result.percent = a.step > kLastStep ? 100 : a.step / 3;
    }

    // The frame turns only on steps divisible by 4, and the head moves only when that turn wraps
    // the frame to 0. The head therefore moves once per three frame turns.
    const bool fourth = a.step % 4 == 0;
    if (fourth) a.frame = (a.frame + 1) % kHeadFrames;
    if (a.frame == 0 && fourth) {
        a.headX = static_cast<int>(a.value + 31.0);
        if (a.headX > kHeadEndX) {
            if (finished.load(std::memory_order_acquire)) {
                result.ended = true;
                return result;
            }
            // Not finished: the value steps back, so the next tick computes the same value again.
            a.value = a.value - 1.6;
        }
    }
    return result;
}
