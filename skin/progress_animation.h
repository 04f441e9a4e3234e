// The progress page's 30 ms animation, as arithmetic. Portable.
//
// The bar and the percentage advance at a fixed pace, not with the install
// worker's real progress: the value v grows by 1.6 per tick, the step
// p = trunc(100 v / 160) gives the percentage p / 3, and the head jumps to
// x = trunc(v + 31) on every fourth step when its frame wraps. The animation
// holds at step 284 (94 %) until the installation has finished, and it does
// not let the head pass x = 510 (the end of the bar) before that either.
//
// Everything is IEEE 754 double precision with truncation toward zero; the
// rounding of 1.6 makes p repeat 8 and 45 and skip 11 and 189, and the step
// first reaches 284 on the 284th tick (about 8.5 s). (The 32-bit build
// compiles this file for SSE2 so the x87 unit's wider registers cannot change
// a result.)
#pragma once

#include <atomic>

// Bar geometry in the progress page's client pixels.
constexpr int kBarLeft = 31;  // first column of the fill, right of its left end
constexpr int kBarTop = 341;
constexpr int kBarHeight = 13;
constexpr int kBarFullWidth = 490;   // fill width of the full bar
constexpr int kBarFullAfterX = 500;  // a head further right than this: the bar is full
constexpr int kHeadWidth = 20;
constexpr int kHeadFrames = 3;

constexpr int kHoldStep = 284;  // 94 %, held until the installation has finished
constexpr int kLastStep = 300;  // 100 %; later steps show 100 as well
constexpr int kHeadEndX = 510;  // the head may pass this only when finished

struct ProgressAnimation {
    int headX = kBarLeft;  // pixels
    int frame = 1;         // head frame shown, 0 to 2
    double value = 0.0;
    int step = 0;
};

struct ProgressTickResult {
    bool showPercent = false;  // broadcast `percent` and show it on the page
    int percent = 0;
    bool ended = false;  // the end of progress: the page stops the timer and fades out
};

// One tick. `finished` (the install worker's done flag) is read twice, as the
// page reads it: before deciding the hold and before letting the head reach
// the end; a flag that turns true in between is seen by the second read.
ProgressTickResult ProgressTick(ProgressAnimation& animation, const std::atomic<bool>& finished);
