// The progress page's bar: a fill stretched from one 1 x 13 column, a moving
// head of three frames, and the 30 ms tick that drives the bar, the
// percentage and the broadcasts (arithmetic in skin/progress_animation.h).
// The page owns it, builds it once the window is layered, paints it from its
// WM_PAINT and ticks it on PROGRESS_TIMER.
//
// The track under the bar and its left end are part of the page background
// (CThirdBkgnd); the right end is the page's end cap, a CNormalImage shown at
// the end of progress.
#pragma once

#include <windows.h>

#include <atomic>

#include "platform/gdi_handles.h"
#include "skin/image_controls.h"
#include "skin/percent_static.h"
#include "skin/progress_animation.h"
#include "skin/skin_surface.h"

class ProgressBar {
public:
    // Takes the page's drawing context (kept until the bar goes) and composes
    // the head frames from pictures 221 to 223 and the fill from 219.
    void Build(HWND page);

    // Onto the page: the fill from x 31 up to the head, then the head; past
    // x 500 the whole 490-pixel fill and no head.
    void Paint() const;

    // One PROGRESS_TIMER tick. Shows and broadcasts the percentage; at the
    // end of progress shows the end cap, shows and broadcasts 100, stops
    // PROGRESS_TIMER and answers true: the page then takes its "done" step
    // (its fade-out, through the flow). `finished` is the install worker's
    // done flag.
    bool Tick(const std::atomic<bool>& finished, CPercentStatic& percent, CNormalImage& endCap);

    const ProgressAnimation& animation() const { return animation_; }
    // For the progress page's initialisation, which starts the value at 0.
    void SetValue(double value) { animation_.value = value; }

private:
    HWND page_ = nullptr;
    WindowDc pageDc_;
    SkinSurface heads_[kHeadFrames];  // 20 x 13: one, two, three arrows
    SkinSurface fill_;                // 1 x 13
    ProgressAnimation animation_;
};
