// The fade engine of the layered pages (timer ids and opacity sequences in
// skin/fade_curve.h). A page starts a fade with StartFade and calls the tick
// from its WM_TIMER handler; when the tick answers true the fade has ended,
// its timer is stopped, and the page does the fade's end action.
#pragma once

#include <windows.h>

#include "skin/fade_curve.h"

// Adds WS_EX_LAYERED to the window's extended style when it is missing.
void EnsureLayered(HWND window);

// fadeStep = 0, then the window timer `timerId` every periodMs milliseconds.
void StartFade(HWND window, int& fadeStep, UINT timerId, UINT periodMs);

// One tick of a main page's fade (welcome, options, progress): FADE_IN_TIMER
// fades in, FADE_OUT_END_TIMER, FADE_OUT_HIDE_TIMER, FADE_OUT_EXIT_TIMER and
// FADE_OUT_HIDE_TIMER_ALT fade out. True after the 18th tick (timer stopped).
bool MainFadeTick(HWND window, int& fadeStep, UINT timerId);

// The finish page's fade in (FADE_IN_TIMER, 20 ms) up to 153 of 255; after
// its 18th tick it starts the fade out (FADE_OUT_HIDE_TIMER, 66 ms) itself.
void FinishFadeInTick(HWND window, int& fadeStep);

// The finish page's fade out: the first tick first waits 500 ms (the thread
// sleeps). True after the 18th tick, with the timer stopped and the window
// hidden; the page then starts the product if asked to and ends the process.
bool FinishFadeOutTick(HWND window, int& fadeStep);
