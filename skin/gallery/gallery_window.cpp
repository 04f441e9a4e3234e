/*
 * Hosts a popup window whose erase and paint are handed to callbacks given at construction, and
 * pumps messages for a set time. The constructor registers the window class once and passes this
 * through the creation parameters. WindowProc stores that pointer at WM_NCCREATE and routes erase,
 * paint and control colours through it. At WM_NCDESTROY it clears both the stored pointer and
 * hwnd_, so the destructor only destroys a window that is still alive.
 */
#include "gallery_window.h"

GalleryWindow::GalleryWindow(int x, int y, int width, int height, std::function<LRESULT(HDC)> erase,
                             std::function<void()> paint)
    : erase_(std::move(erase)), paint_(std::move(paint)) {
    // The function-local static runs the registration once, on the first construction.
    static const ATOM registered = [] {
        WNDCLASSEXW wc = {};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"KavrinSkinGalleryPage";
        return RegisterClassExW(&wc);
    }();
    (void)registered;
    hwnd_ = CreateWindowExW(0, L"KavrinSkinGalleryPage", L"kavrin_AMD", WS_POPUP, x, y, width, height, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
}

GalleryWindow::~GalleryWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
}

void GalleryWindow::Show() {
    // Without activation: with no window manager, Wine waits for the focus
    // when an active window goes away.
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
}

RECT GalleryWindow::ScreenRect() const {
    RECT rect = {};
    GetWindowRect(hwnd_, &rect);
    return rect;
}

LRESULT CALLBACK GalleryWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no pointer and get the
    // default handling.
    auto* self = reinterpret_cast<GalleryWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    const HDC dc = reinterpret_cast<HDC>(wParam);
    switch (message) {
        case WM_ERASEBKGND:
            if (self->erase_) return self->erase_(dc);
            break;
        case WM_PAINT:
            if (self->paint_) {
                PAINTSTRUCT paint;
                // The update region is validated first; the paint callback takes no device
                // context, so it draws through one of its own.
                BeginPaint(window, &paint);
                EndPaint(window, &paint);
                self->paint_();
                return 0;
            }
            break;
        case WM_CTLCOLOREDIT:
            SetTextColor(dc, RGB(41, 57, 85));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        case WM_CTLCOLORSTATIC:
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(13, 150, 13));
            return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count.
        if (GetTickCount() - start >= ms) return;
        // Waits at most 5 ms for new input before checking the time again, so the loop neither
        // spins nor overshoots by much.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}
