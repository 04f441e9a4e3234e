#include "platform/static_superclass.h"

namespace {

// The static control's own window procedure; the same for every class here.
WNDPROC g_staticProc = nullptr;

}  // namespace

HWND StaticSuperclass::CreateControl(const wchar_t* className, HWND parent, const RECT& rect, const wchar_t* name,
                                     DWORD style, DWORD exStyle, int id) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    if (!GetClassInfoExW(nullptr, L"STATIC", &wc)) return nullptr;
    // Every thread stores the same value.
    InterlockedExchangePointer(reinterpret_cast<void**>(&g_staticProc), reinterpret_cast<void*>(wc.lpfnWndProc));
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassExW(&wc);  // fails harmlessly when the class exists

    return CreateWindowExW(exStyle, className, name, style != 0 ? style : kDefaultStyle, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), wc.hInstance, this);
}

LRESULT CALLBACK StaticSuperclass::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RouteCreated(window, message, wParam, lParam, g_staticProc);
}
