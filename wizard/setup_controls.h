// The post-install options dialog's controls: their ids, the dialog's size
// and the table the dialog creates them from.
#pragma once

#include <windows.h>

#include "skin/skin_catalog.h"
#include "wizard/control_layout.h"

struct SetupControls {
    enum ControlId { kStartId = 6, kCloseId = 7, kCheckId = 2009 };
    static constexpr int kWidth = 400, kHeight = 300;  // pixels
    static constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
    // In creation order: close, start, the shortcuts box.
    static constexpr ControlLayout kTable[] = {
        {{370, 1, 399, 30}, L"closeButton", kCloseId, kPicSetupClose, L"关闭", kClickable},
        {{127, 200, 273, 246}, L"startButton", kStartId, kPicSetupStart, L"立即体验", kClickable},
        {{116, 260, 289, 276}, L"autorun", kCheckId, 0, L"生成桌面图标和任务栏图标", kClickable},
    };
};
