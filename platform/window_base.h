// The window layer the pages, dialogs and skinned controls are built on: one
// way from a window handle back to its C++ object, used by every window
// procedure here (plain windows, superclassed controls, dialogs), and message
// handlers as plain member functions (OnMessage).
//
// The object is bound to its window in the first message that carries it
// (WM_NCCREATE's creation parameters, or WM_INITDIALOG's lParam for a dialog)
// and stored in GWLP_USERDATA; it is unbound at WM_NCDESTROY. The object must
// outlive its window or be destroyed first: its destructor then unbinds it
// and the window falls back to its default handling.
#pragma once

#include <windows.h>

#include "platform/accessible_object.h"

class WindowBase {
public:
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    HWND hwnd() const { return hwnd_; }

    // The object bound to a window; null when none is.
    static WindowBase* FromHandle(HWND window);

protected:
    WindowBase() = default;
    // Not virtual: nothing is destroyed through this base.
    ~WindowBase();

    // Answers a message: true with `result` set when the class handles it,
    // false to leave it to the window's default handling.
    virtual bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

    // What the window tells an assistive tool about itself
    // (platform/accessible_object.h): true with `facts` filled in, false to
    // leave every answer to the system's standard object. Every window here
    // answers WM_GETOBJECT through it.
    virtual bool Describe(AccessibleFacts&) { return false; }

    // The shared part of every window procedure here: binds `creating` (may
    // be null) when `message` is the binding message, hands the message to
    // the bound object, and unbinds at WM_NCDESTROY. True with `result` set
    // when the object answered. `bindingMessage` is WM_NCCREATE for windows
    // made with CreateWindowExW, WM_INITDIALOG for dialogs.
    static bool Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT bindingMessage,
                      WindowBase* creating, LRESULT& result);

    // Called once the window's default handling of WM_NCDESTROY is done.
    static void Unbind(HWND window);

    // The facts of the object bound to `window`; false when none is bound.
    static bool DescribeBound(HWND window, AccessibleFacts& facts);

    // The procedure of a window made with CreateWindowExW and `this` as its
    // creation parameter: Route with WM_NCCREATE, then `defaultProc` for
    // what the object leaves (DefWindowProcW, or a superclassed control's
    // own procedure), then Unbind at WM_NCDESTROY.
    static LRESULT RouteCreated(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC defaultProc);

    HWND hwnd_ = nullptr;
};

// A top-level or child window of a class of our own: registers the class once
// per name (class style, cursor and background given at the first call) and
// answers what the object leaves with DefWindowProcW.
class Window : public WindowBase {
protected:
    // Null when the window cannot be created.
    HWND CreateWindowOfClass(const wchar_t* className, DWORD exStyle, const wchar_t* title, DWORD style, int x, int y,
                             int width, int height, HWND parent, INT_PTR id);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// A dialog made from a template in the executable's resources. The pages and
// the small dialogs use borderless pop-up templates without controls and
// create their controls in code.
class Dialog : public WindowBase {
public:
    // Runs the dialog modally over `owner` (may be null) in Windows' own
    // modal loop; answers what EndDialog was given, or -1 when the dialog
    // could not be created.
    INT_PTR DoModal(HWND owner, int templateId);
    // Creates the dialog modeless (hidden unless the template says
    // WS_VISIBLE); null on failure. The caller's message loop drives it.
    HWND CreateModeless(HWND owner, int templateId);
    // Ends a modal dialog with `result`.
    void EndModal(INT_PTR result);

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
