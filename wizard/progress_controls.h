// The progress page's controls besides the bar (skin/progress_bar.h): the
// page's size and the table the page creates them from. The bar's right end
// cap stays hidden until the bar reaches it.
#pragma once

#include <windows.h>

#include "skin/skin_catalog.h"
#include "wizard/control_layout.h"

struct ProgressControls {
    static constexpr int kWidth = 550, kHeight = 400;  // pixels
    static constexpr int kImageId = 1000;
    static constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
    // In creation order: logo, banner, the bar's end cap, the percentage.
    static constexpr ControlLayout kTable[] = {
        {{13, 13, 233, 48}, L"LOGO", kImageId, kPicLogo, L"澈禾 网络加速器", kShown},
        {{30, 100, 500, 270}, L"LOGO", kImageId, kPicProgressBanner, L"一键接入 全球加速网络", kShown},
        {{519, 341, 524, 354}, L"progress", kImageId, kPicFillRightEnd, nullptr, WS_CHILD},
        {{25, 270, 82, 310}, L"percentStatic", 0, 0, nullptr, kShown},
    };
};
