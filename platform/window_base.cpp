/*
 * Binds each C++ window object to its HWND through GWLP_USERDATA and routes messages to it. Each
 * window procedure passes the object that arrives at creation to Route: the plain window's
 * WindowProc and a superclassed control's through RouteCreated, and Dialog's DialogProc. Route
 * stores that object at the binding message, then hands each message to the bound object's
 * OnMessage, or answers WM_GETOBJECT through DescribeBound. Unbind clears the slot at
 * WM_NCDESTROY. The destructor clears it when the window outlives the object.
 */
#include "platform/window_base.h"

WindowBase::~WindowBase() {
    // Clears the slot only while it still names this object, so a window bound to another object
    // keeps that binding.
    if (hwnd_ != nullptr && FromHandle(hwnd_) == this) SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
}

WindowBase* WindowBase::FromHandle(HWND window) {
    return reinterpret_cast<WindowBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

bool WindowBase::Route(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT bindingMessage,
                       WindowBase* creating, LRESULT& result) {
    WindowBase* self = FromHandle(window);
    // Binding comes before the hand-off, so the object already receives the binding message itself
    // (WM_NCCREATE or WM_INITDIALOG).
    if (message == bindingMessage && creating != nullptr) {
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating));
        creating->hwnd_ = window;
        self = creating;
    }
    // Messages that arrive before binding or after Unbind go unanswered, which leaves them to the
    // default handling.
    if (self == nullptr) return false;
    // WM_GETOBJECT never reaches OnMessage; its answer comes from Describe through DescribeBound.
    if (message == WM_GETOBJECT) return AnswerAccessibleObject(window, wParam, lParam, DescribeBound, result);
    return self->OnMessage(message, wParam, lParam, result);
}

bool WindowBase::DescribeBound(HWND window, AccessibleFacts& facts) {
    // Looks the object up again from the window, since this callback is handed only the handle.
    WindowBase* self = FromHandle(window);
    return self != nullptr && self->Describe(facts);
}

void WindowBase::Unbind(HWND window) {
    WindowBase* self = FromHandle(window);
    if (self == nullptr) return;
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
}

HWND Window::CreateWindowOfClass(const wchar_t* className, DWORD exStyle, const wchar_t* title, DWORD style, int x,
                                 int y, int width, int height, HWND parent, INT_PTR id) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // Only the first call for a name registers the class; later calls reuse it as registered,
    // whatever procedure it has.
    if (!GetClassInfoExW(instance, className, &wc)) {
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = className;
        RegisterClassExW(&wc);  // a failure shows in CreateWindowExW
    }
    // `this` travels as the creation parameter; RouteCreated picks it up at WM_NCCREATE.
    return CreateWindowExW(exStyle, className, title, style, x, y, width, height, parent, reinterpret_cast<HMENU>(id),
                           instance, this);
}

LRESULT WindowBase::RouteCreated(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC defaultProc) {
    WindowBase* creating = nullptr;
    // Only WM_NCCREATE carries the object, in CREATESTRUCTW's lpCreateParams.
    if (message == WM_NCCREATE) {
        creating = static_cast<WindowBase*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    }
    LRESULT result = 0;
    if (Route(window, message, wParam, lParam, WM_NCCREATE, creating, result)) return result;
    result = CallWindowProcW(defaultProc, window, message, wParam, lParam);
    if (message == WM_NCDESTROY) Unbind(window);
    return result;
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RouteCreated(window, message, wParam, lParam, DefWindowProcW);
}

INT_PTR Dialog::DoModal(HWND owner, int templateId) {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

HWND Dialog::CreateModeless(HWND owner, int templateId) {
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId), owner, DialogProc,
                              reinterpret_cast<LPARAM>(this));
}

void Dialog::EndModal(INT_PTR result) { EndDialog(hwnd_, result); }

INT_PTR CALLBACK Dialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object comes with WM_INITDIALOG; the few messages a dialog gets
    // before it (WM_SETFONT, WM_NCCREATE...) go to the default handling.
    WindowBase* creating = message == WM_INITDIALOG ? reinterpret_cast<WindowBase*>(lParam) : nullptr;
    LRESULT result = 0;
    const bool answered = Route(window, message, wParam, lParam, WM_INITDIALOG, creating, result);
    // Unlike RouteCreated, this unbinds whether or not the object answered WM_NCDESTROY.
    if (message == WM_NCDESTROY) Unbind(window);
    // FALSE tells the dialog manager to apply its own default handling.
    if (!answered) return FALSE;
    switch (message) {
        // These answer through the procedure's return value itself.
        case WM_INITDIALOG:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORMSGBOX:
            // For example, the HBRUSH an object gives for WM_CTLCOLORSTATIC goes back as the
            // procedure's value itself.
            return static_cast<INT_PTR>(result);
        default:
            // Every other answer goes in DWLP_MSGRESULT, and TRUE says the message was handled.
            SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
            return TRUE;
    }
}
