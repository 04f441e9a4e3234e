// Which messages restart the idle processing of a message loop. Portable
// (message numbers only), so the host tests check the rule.
#pragma once

// After any message but these the loop runs its idle handlers again once the
// queue is empty: mouse moves (client and non-client), paints and the system
// timer message 0x0118 come in streams and would keep the idle work running.
constexpr bool IsIdleMessage(unsigned message) {
    return message != 0x0200      // WM_MOUSEMOVE
           && message != 0x00A0   // WM_NCMOUSEMOVE
           && message != 0x000F   // WM_PAINT
           && message != 0x0118;  // the system timer (caret blink)
}
