// Base of window classes that superclass the system static control
// ("STATIC"): a class of their own name with the static control's class
// style and extra bytes, whose window procedure hands each message to the C++
// object first and everything it does not answer to the static control.
//
// The object is bound to the window as every window of platform/window_base.h
// is; should it go first, the window falls back to the static control's
// behaviour.
#pragma once

#include <windows.h>

#include "platform/window_base.h"

class StaticSuperclass : public WindowBase {
public:
    // What style 0 stands for at creation.
    static constexpr DWORD kDefaultStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;  // 0x56000000

protected:
    StaticSuperclass() = default;

    // Registers `className` (again on every call; a class that exists stays
    // as it is) and creates the window as a child of `parent` in `rect`
    // (parent client pixels) with window id `id`. Style 0 stands for
    // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN. Null when
    // the window cannot be created.
    HWND CreateControl(const wchar_t* className, HWND parent, const RECT& rect, const wchar_t* name, DWORD style,
                       DWORD exStyle, int id);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
