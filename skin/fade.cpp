#include "skin/fade.h"

namespace {

// Sets the opacity of this tick; true when the fade has ended (timer stopped).
bool ApplyTick(HWND window, int& fadeStep, UINT timerId, FadeCurve curve) {
    const FadeTick tick = AdvanceFade(curve, fadeStep);
    SetLayeredWindowAttributes(window, 0, tick.opacity, LWA_ALPHA);
    if (tick.ended) KillTimer(window, timerId);
    return tick.ended;
}

}  // namespace

void EnsureLayered(HWND window) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if ((style & WS_EX_LAYERED) == 0) SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
}

void StartFade(HWND window, int& fadeStep, UINT timerId, UINT periodMs) {
    fadeStep = 0;
    SetTimer(window, timerId, periodMs, nullptr);
}

bool MainFadeTick(HWND window, int& fadeStep, UINT timerId) {
    return ApplyTick(window, fadeStep, timerId, timerId == FADE_IN_TIMER ? FadeCurve::MainIn : FadeCurve::MainOut);
}

void FinishFadeInTick(HWND window, int& fadeStep) {
    if (ApplyTick(window, fadeStep, FADE_IN_TIMER, FadeCurve::FinishIn)) {
        StartFade(window, fadeStep, FADE_OUT_HIDE_TIMER, kFinishFadeOutPeriodMs);
    }
}

bool FinishFadeOutTick(HWND window, int& fadeStep) {
    if (fadeStep == 0) Sleep(kFinishFadePauseMs);
    if (!ApplyTick(window, fadeStep, FADE_OUT_HIDE_TIMER, FadeCurve::FinishOut)) return false;
    ShowWindow(window, SW_HIDE);
    return true;
}
