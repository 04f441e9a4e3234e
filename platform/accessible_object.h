// What a window tells an assistive tool (a screen reader, an MSAA client)
// about itself: WM_GETOBJECT for OBJID_CLIENT answered with a small
// IAccessible that wraps the system's standard object of the window
// (CreateStdAccessibleObject, oleacc.dll) and answers name, role, state,
// value and default action from the window's own facts. Everything else
// (place, parent, children, navigation, hit test) is the standard object's.
//
// oleacc.dll is loaded from the system folder on the first request; without
// it every request is left to the window's default handling.
#pragma once

#include <windows.h>
#include <oleacc.h>

// The names of the default actions the installer's controls report.
inline constexpr wchar_t kActionPress[] = L"按下";
inline constexpr wchar_t kActionCheck[] = L"选中";
inline constexpr wchar_t kActionUncheck[] = L"取消选中";
inline constexpr wchar_t kActionJump[] = L"跳转";

// The facts a window gives for itself; a field left at its zero value leaves
// that answer to the standard object.
struct AccessibleFacts {
    static constexpr int kValueUnits = MAX_PATH;  // UTF-16 units with the terminator

    LONG role = 0;                    // ROLE_SYSTEM_*; 0: the standard object's
    const wchar_t* name = nullptr;    // null: the standard object's (the window text)
    LONG state = 0;                   // added to the standard object's state
    bool focusable = false;           // adds STATE_SYSTEM_FOCUSABLE, and FOCUSED while it has the focus
    const wchar_t* action = nullptr;  // default action; null: the standard object's
    wchar_t value[kValueUnits] = {};  // empty: the standard object's value
};

// The object of window `window` for WM_GETOBJECT (wParam, lParam as the
// message gives them): true with `result` set (LresultFromObject's answer)
// when lParam asks for OBJID_CLIENT and oleacc answered; false (result
// untouched) otherwise. The object asks `describe` for the window's facts on
// every call, on the window's own thread (calls from other apartments come
// in through COM's marshalling); when it answers false (the window is gone,
// or has no facts) every answer is the standard object's.
using DescribeWindow = bool (*)(HWND window, AccessibleFacts& facts);
bool AnswerAccessibleObject(HWND window, WPARAM wParam, LPARAM lParam, DescribeWindow describe, LRESULT& result);

// What accDoDefaultAction posts to a window whose facts name a default
// action: the push-button click message, which the skinned controls take as
// a press (skin/control_keys.h).
inline constexpr UINT kDefaultActionMessage = BM_CLICK;
