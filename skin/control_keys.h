// What every clickable skinned control does with the keyboard and with the
// focus: it is a tab stop of its own group (the pages' dialog manager moves
// the focus with Tab and Shift+Tab; the arrows stay where they are), Space
// presses it (on release, as a push button does), Enter presses a button or
// a link while it has the focus, BM_CLICK presses it (an assistive tool's
// default action), and it draws the focus cue while it has the focus unless
// the window's keyboard cues are hidden (UISF_HIDEFOCUS: until the first
// key, as Windows' own dialogs do).
#pragma once

#include <windows.h>

#include "platform/static_superclass.h"

// Added to a clickable control's style when it is created.
inline constexpr DWORD kKeyboardStops = WS_TABSTOP | WS_GROUP;
// A clickable control's creation style `style` (0: the default style) with
// its keyboard stops.
constexpr DWORD WithKeyboardStops(DWORD style) {
    return (style != 0 ? style : StaticSuperclass::kDefaultStyle) | kKeyboardStops;
}

// Answers one message of a clickable control: true with `result` set when it
// is the control's to answer; `pressed` is then true for a press (the control
// does what a release of the left button over it does). `takesEnter`: Enter
// presses it (buttons and links); a check box leaves Enter to its page. Focus
// changes and keyboard-cue changes redraw the control over its page and are
// then left to the default handling (false).
bool AnswerControlKeys(HWND control, UINT message, WPARAM wParam, LPARAM lParam, bool takesEnter, LRESULT& result,
                       bool& pressed);

// Draws the focus cue (a dotted rectangle 1 pixel inside the control) on
// `dc` when `control` has the focus and its keyboard cues are shown.
void DrawFocusCue(HWND control, HDC dc);
