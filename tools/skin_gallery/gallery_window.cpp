/*
 * Each gallery scene gets a hidden borderless popup window that hands WM_ERASEBKGND and WM_PAINT
 * to callbacks supplied by its scene and gives edit and static children fixed colours. PumpFor
 * runs the thread's message loop for a set time, which is how the gallery lets those callbacks run
 * before each capture.
 */
#include "tools/skin_gallery/gallery_window.h"

#include "skin/skin_catalog.h"

GalleryWindow::GalleryWindow(int x, int y, int width, int height, std::function<LRESULT(HDC)> erase,
                             std::function<void()> paint)
    : erase_(std::move(erase)), paint_(std::move(paint)) {
    CreateWindowOfClass(L"KavrinSkinGalleryPage", 0, L"kavrin_AMD", WS_POPUP, x, y, width, height, nullptr, 0);
}

GalleryWindow::~GalleryWindow() {
    // Destroys the window only if one was created.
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

bool GalleryWindow::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    // For the erase and control-colour messages, wParam is the drawing context; WM_PAINT does not
    // use it.
    const HDC dc = reinterpret_cast<HDC>(wParam);
    switch (message) {
        case WM_ERASEBKGND:
            // With no handler, the message falls through to default handling.
            if (!erase_) return false;
            result = erase_(dc);
            return true;
        case WM_PAINT:
            if (!paint_) return false;
            {
                PAINTSTRUCT paint;
                // BeginPaint and EndPaint validate the update region so WM_PAINT is not sent
                // again. paint_ then draws by its own means, outside the paint context.
                BeginPaint(hwnd_, &paint);
                EndPaint(hwnd_, &paint);
            }
            paint_();
            result = 0;
            return true;
        case WM_CTLCOLOREDIT:
            SetTextColor(dc, kSlateBlue);
            result = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
            return true;
        case WM_CTLCOLORSTATIC:
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, kQuestionGreen);
            // Together with TRANSPARENT, the hollow brush leaves the parent's background under the
            // static text.
            result = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
            return true;
    }
    return false;
}

void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Unsigned subtraction stays correct when GetTickCount wraps: a start of 0xFFFFFF00 and a
        // now of 0x50 give 0x150 ms.
        if (GetTickCount() - start >= ms) return;
        // Sleeps up to 5 ms, or less if input arrives, so the loop does not spin while waiting.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}
