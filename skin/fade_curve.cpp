/*
 * Computes each tick's opacity as a linear function of the step counter and advances the counter,
 * ending after step 17.
 */
#include "skin/fade_curve.h"

FadeTick AdvanceFade(FadeCurve curve, int& fadeStep) {
    const int c = fadeStep;
    int opacity = 0;
    switch (curve) {
        case FadeCurve::MainIn:
            opacity = 15 * c;
            break;
        case FadeCurve::MainOut:
            opacity = 255 - 15 * c;
            break;
        case FadeCurve::FinishIn:
            opacity = 9 * c;
            break;
        case FadeCurve::FinishOut:
            opacity = 153 - 9 * c;
            break;
    }
    // Example: MainIn at step 17 gives 255 and moves the counter to 18, past kFadeLastStep, so
    // ended is true.
    fadeStep = c + 1;
    // Modulo 256 as the window's alpha byte takes it (two's complement).
    return FadeTick{static_cast<uint8_t>(opacity & 0xFF), fadeStep > kFadeLastStep};
}
