// Which messages restart a message loop's idle processing.
#include <gtest/gtest.h>

#include "platform/loop_rules.h"

namespace {

TEST(LoopRules, MouseMovesPaintsAndTheSystemTimerDoNotRestartIdleProcessing) {
    EXPECT_FALSE(IsIdleMessage(0x0200));  // WM_MOUSEMOVE
    EXPECT_FALSE(IsIdleMessage(0x00A0));  // WM_NCMOUSEMOVE
    EXPECT_FALSE(IsIdleMessage(0x000F));  // WM_PAINT
    EXPECT_FALSE(IsIdleMessage(0x0118));  // system timer
    EXPECT_TRUE(IsIdleMessage(0x0113));   // WM_TIMER
    EXPECT_TRUE(IsIdleMessage(0x0202));   // WM_LBUTTONUP
    EXPECT_TRUE(IsIdleMessage(0x0100));   // WM_KEYDOWN
    EXPECT_TRUE(IsIdleMessage(0x2BD8));   // MSG_SUBSCRIBE
}

}  // namespace
