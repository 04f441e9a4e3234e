/*
 * Builds the bar's off-screen pieces and paints them onto the page's window context. Each timer
 * tick goes through ProgressTick, and its result becomes percentage updates, broadcasts and, at
 * the end, the stop of PROGRESS_TIMER.
 */
#include "skin/progress_bar.h"

#include "skin/fade_curve.h"
#include "skin/skin_catalog.h"
#include "skin/subscribers.h"

void ProgressBar::Build(HWND page) {
    // Reset even when no usable page is given.
    animation_.frame = 1;
    animation_.headX = kBarLeft;
    // Without a page the window DC would be the screen's.
    if (page == nullptr || !IsWindow(page)) return;
    page_ = page;
    pageDc_.reset(page);

    // All four pictures are opaque: the blends are copies.
    const int headPictures[kHeadFrames] = {kPicHeadFrame0, kPicHeadFrame1, kPicHeadFrame2};
    SkinImage picture;
    for (int i = 0; i < kHeadFrames; ++i) {
        LoadSkinImage(&picture, headPictures[i], kSkinResourceType);
        // A null reference makes the surfaces compatible with the screen.
        heads_[i].Create(nullptr, kHeadWidth, kBarHeight);
        BlendImage(heads_[i].dc(), 0, 0, kHeadWidth, kBarHeight, picture, 0, 0);
    }
    LoadSkinImage(&picture, kPicFillColumn, kSkinResourceType);
    fill_.Create(nullptr, 1, kBarHeight);
    BlendImage(fill_.dc(), 0, 0, 1, kBarHeight, picture, 0, 0);
}

void ProgressBar::Paint() const {
    static constexpr RECT column = {0, 0, 1, kBarHeight};
    const int x = animation_.headX;
    // Past 500 the head is not drawn, and the full fill runs from column 31 through column 520.
    if (x > kBarFullAfterX) {
        static constexpr RECT full = {kBarLeft, kBarTop, kBarLeft + kBarFullWidth, kBarTop + kBarHeight};
        StretchCopy(pageDc_.get(), full, fill_.dc(), column);
        return;
    }
    // Example: with the head at x 100 the fill covers columns 31 to 99, and the 20-pixel head then
    // covers 100 to 119.
    const RECT filled = {kBarLeft, kBarTop, x, kBarTop + kBarHeight};
    StretchCopy(pageDc_.get(), filled, fill_.dc(), column);
    CopySurface(pageDc_.get(), x, kBarTop, heads_[animation_.frame]);
}

bool ProgressBar::Tick(const std::atomic<bool>& finished, CPercentStatic& percent, CNormalImage& endCap) {
    const ProgressTickResult result = ProgressTick(animation_, finished);
    if (result.showPercent) {
        BroadcastToSubscribers(result.percent);
        percent.SetPercent(result.percent);
    }
    if (!result.ended) {
        Paint();
        return false;
    }
    // The end of progress: the page fades out and then opens the finish page.
    ShowWindow(endCap.hwnd(), SW_SHOW);
    // The result is ended only when the head is past 510, so both paints here draw the full fill
    // and no head.
    Paint();
    BroadcastToSubscribers(100);
    percent.SetPercent(100);
    KillTimer(page_, PROGRESS_TIMER);
    Paint();
    return true;
}
