// The cancel confirmation's controls: their ids (the dialog's answers) and
// the table the dialog creates them from. The dialog's size is its window
// shape's (kDialogShape, skin/window_shape.h).
#pragma once

#include <windows.h>

#include "skin/skin_catalog.h"
#include "wizard/control_layout.h"

struct QuitControls {
    enum ControlId { kContinueId = 1, kQuitId = 2 };
    static constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
    // In creation order: continue, quit.
    static constexpr ControlLayout kTable[] = {
        {{70, 80, 142, 106}, L"continue", kContinueId, kPicContinueButton, L"继续安装", kClickable},
        {{160, 80, 232, 106}, L"quit", kQuitId, kPicQuitButton, L"取消安装", kClickable},
    };
};
