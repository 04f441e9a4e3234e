#include "skin/fade.h"

namespace {

// Sets the opacity of this tick; true when the fade has ended (timer
// stopped). A tick of a timer other than the running fade's is dropped.
bool ApplyTick(HWND window, PageFade& fade, UINT timerId, FadeCurve curve) {
    if (fade.timer != timerId) return false;
    const FadeTick tick = AdvanceFade(curve, fade.step);
    SetLayeredWindowAttributes(window, 0, tick.opacity, LWA_ALPHA);
    if (tick.ended) {
        KillTimer(window, timerId);
        fade.timer = 0;
    }
    return tick.ended;
}

}  // namespace

void EnsureLayered(HWND window) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if ((style & WS_EX_LAYERED) == 0) SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_LAYERED);
}

void StartFade(HWND window, PageFade& fade, UINT timerId, UINT periodMs) {
    if (fade.timer != 0) KillTimer(window, fade.timer);
    fade.timer = timerId;
    fade.step = 0;
    SetTimer(window, timerId, periodMs, nullptr);
}

bool MainFadeTick(HWND window, PageFade& fade, UINT timerId) {
    return ApplyTick(window, fade, timerId, timerId == FADE_IN_TIMER ? FadeCurve::MainIn : FadeCurve::MainOut);
}

bool FinishFadeInTick(HWND window, PageFade& fade) {
    return ApplyTick(window, fade, FADE_IN_TIMER, FadeCurve::FinishIn);
}

bool FinishFadeOutTick(HWND window, PageFade& fade) {
    // Only a running fade-out is at step 0 here: one that ended is at 18.
    if (fade.step == 0) Sleep(kFinishFadePauseMs);
    if (!ApplyTick(window, fade, FADE_OUT_HIDE_TIMER, FadeCurve::FinishOut)) return false;
    ShowWindow(window, SW_HIDE);
    return true;
}
