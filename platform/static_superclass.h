// Base of window classes that superclass the system static control
// ("STATIC"): a class of their own name with the static control's class
// style and extra bytes, whose window procedure hands each message to the C++
// object first and everything it does not answer to the static control.
//
// The object is given to the window at creation and found again through
// GWLP_USERDATA; it must outlive the window or be destroyed first (its
// destructor then detaches it, and the window falls back to the static
// control's behaviour).
#pragma once

#include <windows.h>

class StaticSuperclass {
public:
    StaticSuperclass(const StaticSuperclass&) = delete;
    StaticSuperclass& operator=(const StaticSuperclass&) = delete;

    HWND hwnd() const { return hwnd_; }

protected:
    StaticSuperclass() = default;
    ~StaticSuperclass();

    // Registers `className` (again on every call; a class that exists stays
    // as it is) and creates the window as a child of `parent` in `rect`
    // (parent client pixels) with window id `id`. Style 0 stands for
    // WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN. Null when
    // the window cannot be created.
    HWND CreateControl(const wchar_t* className, HWND parent, const RECT& rect, const wchar_t* name, DWORD style,
                       DWORD exStyle, int id);

    // Answers a message: true with `result` set when the class handles it,
    // false to leave it to the static control.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
