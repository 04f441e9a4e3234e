/*
 * Test helpers turn screen pixels, GDI colours and BGRA picture bytes into comparable Rgb values,
 * and compute the expected result of drawing a pixel over a background. TestPage is a popup window
 * that paints itself and records the clicks, progress values and timers posted to it. PumpMessages
 * and PumpUntil drive this thread's message queue, which every posted message in these tests
 * depends on. SendMouse injects real pointer movement and button input.
 */
#include "tests/win/skin_test_support.h"

#include <algorithm>

#include "skin/subscribers.h"
#include "tests/win/win_test_support.h"

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "RGB(" << c.r << "," << c.g << "," << c.b << ")";
}

Rgb ToRgb(COLORREF colour) { return Rgb{GetRValue(colour), GetGValue(colour), GetBValue(colour)}; }

Rgb PixelOf(HDC dc, int x, int y) { return ToRgb(GetPixel(dc, x, y)); }

Rgb PixelOf(const SkinSurface& surface, int x, int y) { return PixelOf(surface.dc(), x, y); }

Rgb ImageRgb(const SkinImage& image, int x, int y) {
    // Pixels are 4 bytes each in rows of exactly width pixels, ordered blue, green, red, alpha.
    // For example, x=1, y=2, width=10 gives byte offset (2*10+1)*4 = 84, and p[2] holds red.
    const uint8_t* p = image.pixels + (size_t(y) * image.width + x) * 4;
    return Rgb{p[2], p[1], p[0]};
}

int ImageAlpha(const SkinImage& image, int x, int y) { return image.pixels[(size_t(y) * image.width + x) * 4 + 3]; }

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance && abs(a.b - b.b) <= tolerance;
}

TestPage::TestPage(int x, int y, int width, int height, COLORREF fill, std::function<LRESULT(HDC)> erase, DWORD exStyle)
    : fill_(fill), erase_(std::move(erase)) {
    CreateWindowOfClass(L"SkinTestPage", WS_EX_TOPMOST | exStyle, L"skin test page", WS_POPUP, x, y, width, height,
                        nullptr, 0);
    // Shown without activation: hiding or destroying an active window makes
    // Wine (with no window manager on the display) wait 2 s for the focus.
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
    UpdateWindow(hwnd_);
    // Lets the first erase and paint be handled before the constructor returns, so tests can read
    // the page's pixels right away.
    PumpMessages(50);
}

TestPage::~TestPage() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    PumpMessages(10);
}

bool TestPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_ERASEBKGND: {
            const HDC dc = reinterpret_cast<HDC>(wParam);
            // A custom erase decides the result itself. The plain fill returns 1, which tells
            // Windows that the background was erased.
            if (erase_) {
                result = erase_(dc);
                return true;
            }
            RECT all;
            GetClientRect(hwnd_, &all);
            FillSolid(dc, 0, 0, all.right, all.bottom, fill_);
            result = 1;
            return true;
        }
        case WM_LBUTTONUP:
            releases.emplace_back(wParam, lParam);
            // Every release is kept in releases, but only those with wParam 0 count as
            // notifications.
            if (wParam == 0) notifications.push_back(lParam);
            result = 0;
            return true;
        case MSG_PROGRESS:
            progress.push_back(static_cast<int>(static_cast<INT_PTR>(wParam)));
            result = 0;
            return true;
        case WM_TIMER:
            timers.push_back(wParam);
            if (onTimer) onTimer(wParam);
            result = 0;
            return true;
    }
    return false;
}

void PumpMessages(DWORD ms) {
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // The unsigned subtraction stays correct across a GetTickCount wraparound. The check comes
        // after a full drain, so even ms 0 makes one pass.
        if (GetTickCount() - start >= ms) break;
        // Sleeps up to 5 ms or until new input or posted messages arrive, instead of spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    } while (true);
}

Rgb DrawnOver(const uint8_t bgra[4], Rgb under, bool premultiply, bool guardWhite, bool hasAlpha) {
    const int a = hasAlpha ? bgra[3] : 255;
    int colour[3] = {bgra[0], bgra[1], bgra[2]};  // blue, green, red
    if (premultiply) {
        // Integer division drops the remainder: c=200 with alpha 128 gives 25600/255 = 100.
        for (int& c : colour) c = c * bgra[3] / 255;
        if (guardWhite && colour[0] == 255 && colour[1] == 255 && colour[2] == 255) colour[0] = 254;
    }
    // Clamped at 255. For example, source 100 over 255 with a=128 gives 100 + 255*127/255 = 227.
    const auto over = [a](int source, int below) { return std::min(255, source + below * (255 - a) / 255); };
    return Rgb{over(colour[2], under.r), over(colour[1], under.g), over(colour[0], under.b)};
}

bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs) {
    timeoutMs = WaitCeiling(timeoutMs);
    const DWORD start = GetTickCount();
    while (!done()) {
        // On timeout, done() is asked once more, so a condition reached during the last pump still
        // counts as success.
        if (GetTickCount() - start >= timeoutMs) return done();
        PumpMessages(5);
    }
    return true;
}

namespace {

void SendMouse(DWORD flags, int x = 0, int y = 0) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        // Absolute coordinates are 0 to 65535 across the primary screen.
        input.mi.dx = MulDiv(x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
        input.mi.dy = MulDiv(y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    }
    SendInput(1, &input, sizeof input);
}

}  // namespace

void MovePointerTo(int x, int y) { SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y); }
// Button events carry no coordinates, so they act wherever the pointer currently is; MovePointerTo
// positions it first.
void PressLeft() { SendMouse(MOUSEEVENTF_LEFTDOWN); }
void ReleaseLeft() { SendMouse(MOUSEEVENTF_LEFTUP); }
