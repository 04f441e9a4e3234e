// The message dialog's controls: their ids and the two tables the dialog
// creates them from, a question's (yes and no) and a notice's (one button in
// the middle). Both start with the text, whose window name is the message.
// The dialog's size is its window shape's (kDialogShape, skin/window_shape.h).
#pragma once

#include <windows.h>

#include "skin/skin_catalog.h"
#include "wizard/control_layout.h"

struct MessageControls {
    enum ControlId { kYesId = 1, kNoId = 2, kTextId = 1001 };
    static constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
    // A static control, which centres each line and wraps the long ones.
    static constexpr ControlLayout kText = {
        {30, 25, 270, 90}, nullptr, kTextId, 0, nullptr, WS_CHILD | WS_VISIBLE | SS_CENTER};
    static constexpr ControlLayout kQuestionTable[] = {
        kText,
        {{70, 100, 142, 126}, L"continue", kYesId, kPicYesButton, L"是", kClickable},
        {{160, 100, 232, 126}, L"quit", kNoId, kPicNoButton, L"否", kClickable},
    };
    static constexpr ControlLayout kNoticeTable[] = {
        kText,
        {{114, 100, 186, 126}, L"continue", kYesId, kPicOkButton, L"确定", kClickable},
    };
};
