// Timer ids and the opacity sequences of the page fades. Portable.
//
// A fading window is layered; each tick of its fade timer sets the whole
// window's opacity (0 transparent to 255 opaque) from the page's tick
// counter (PageFade::step, skin/fade.h), which every fade start resets to 0.
// A fade runs 18 ticks.
#pragma once

#include <cstdint>

// Window timer ids. The names are the ones the pages' timer handlers use.
constexpr unsigned PROGRESS_TIMER = 2010;             // progress animation
constexpr unsigned FADE_OUT_END_TIMER = 2011;         // fade out, then end the dialog with 2011
constexpr unsigned FADE_IN_TIMER = 2012;              // fade in
constexpr unsigned FADE_OUT_HIDE_TIMER = 2013;        // fade out, then the window's end action
constexpr unsigned FADE_OUT_EXIT_TIMER = 2014;        // fade out, then end the process
constexpr unsigned FADE_OUT_HIDE_TIMER_ALT = 100000;  // fade out, then hide (welcome page)

// Requested timer periods in milliseconds (the platform's minimum applies).
constexpr unsigned kMainFadePeriodMs = 1;  // welcome, options and progress pages
constexpr unsigned kProgressPeriodMs = 30;
constexpr unsigned kFinishFadeInPeriodMs = 20;  // finish page
constexpr unsigned kFinishFadeOutPeriodMs = 66;
constexpr unsigned kFinishFadePauseMs = 500;  // before the finish page's first fade-out tick

constexpr int kFadeLastStep = 17;  // ticks 0 to 17

enum class FadeCurve {
    MainIn,     // 0, 15, 30 ... 255
    MainOut,    // 255, 240 ... 0
    FinishIn,   // 0, 9 ... 153: the finish page never gets more opaque
    FinishOut,  // 153, 144 ... 0
};

struct FadeTick {
    uint8_t opacity;
    bool ended;  // the last tick: stop the timer, then the fade's end action
};

// Opacity of the tick with counter fadeStep, taken modulo 256, and advances
// the counter.
FadeTick AdvanceFade(FadeCurve curve, int& fadeStep);
