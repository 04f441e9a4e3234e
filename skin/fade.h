// The fade engine of the layered pages (timer ids and opacity sequences in
// skin/fade_curve.h). Each page owns one PageFade: at most one fade runs on a
// page at a time, and starting one stops the one running (a fade-out started
// while the page still fades in takes over). The page calls the tick from its
// WM_TIMER handler; when the tick answers true the fade has ended, its timer
// is stopped, and the page tells the flow (wizard/wizard_flow.h).
#pragma once

#include <windows.h>

#include "skin/fade_curve.h"

// A page's fade: the timer of the fade running on it (0 when none runs) and
// its tick counter, which every start resets to 0.
struct PageFade {
    UINT timer = 0;
    int step = 0;
};

// Adds WS_EX_LAYERED to the window's extended style when it is missing.
void EnsureLayered(HWND window);

// Stops the fade running on the page, if any, then starts the window timer
// `timerId` every periodMs milliseconds with the counter at 0.
void StartFade(HWND window, PageFade& fade, UINT timerId, UINT periodMs);

// One tick of a main page's fade (welcome, options, progress): FADE_IN_TIMER
// fades in, FADE_OUT_END_TIMER, FADE_OUT_HIDE_TIMER, FADE_OUT_EXIT_TIMER and
// FADE_OUT_HIDE_TIMER_ALT fade out. True after the 18th tick (timer
// stopped). A tick of a timer that is not the running fade's (one that was
// stopped with its message already queued) changes nothing and answers false.
bool MainFadeTick(HWND window, PageFade& fade, UINT timerId);

// The finish page's fade in (FADE_IN_TIMER, 20 ms) up to 153 of 255. True
// after its 18th tick (timer stopped): the flow then starts the fade out.
bool FinishFadeInTick(HWND window, PageFade& fade);

// The finish page's fade out (FADE_OUT_HIDE_TIMER, 66 ms): the first tick
// first waits 500 ms (the thread sleeps). True after the 18th tick, with the
// timer stopped and the window hidden; the flow then starts the product if
// asked to and ends the process.
bool FinishFadeOutTick(HWND window, PageFade& fade);
