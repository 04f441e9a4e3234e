// Helpers of the skin's Wine tests: a page window that records what the
// controls post to it, message pumping, pixel reading.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/window_base.h"
#include "skin/skin_image.h"
#include "skin/skin_surface.h"

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

Rgb ToRgb(COLORREF colour);
Rgb PixelOf(HDC dc, int x, int y);
Rgb PixelOf(const SkinSurface& surface, int x, int y);
// Straight colour and alpha of a decoded picture's pixel.
Rgb ImageRgb(const SkinImage& image, int x, int y);
int ImageAlpha(const SkinImage& image, int x, int y);
// Every colour channel within `tolerance` of the other's.
bool Near(const Rgb& a, const Rgb& b, int tolerance);

// What a picture's pixel (blue, green, red, alpha; straight alpha) becomes
// drawn over `under`, written out here rather than taken from the skin's
// code: each colour is premultiplied as c * a / 255, remainder dropped (with
// guardWhite a pure white result gets blue 254), then composed as
// premultiplied + under * (255 - a) / 255. Without `premultiply` the pixel
// is taken as premultiplied already; without alpha (opaque), a is 255.
Rgb DrawnOver(const uint8_t bgra[4], Rgb under, bool premultiply, bool guardWhite, bool hasAlpha = true);

// A borderless top-level window on the test display standing in for a page:
// it erases itself with `erase` (a plain fill of `fill` when none is given)
// and records the click notifications (WM_LBUTTONUP with wParam 0) and
// progress values (MSG_PROGRESS) it receives, and the WM_TIMER ids.
class TestPage : public Window {
public:
    TestPage(int x, int y, int width, int height, COLORREF fill, std::function<LRESULT(HDC)> erase = nullptr,
             DWORD exStyle = 0);
    ~TestPage();
    TestPage(const TestPage&) = delete;
    TestPage& operator=(const TestPage&) = delete;

    // lParam of each WM_LBUTTONUP with wParam 0, in arrival order.
    std::vector<LPARAM> notifications;
    // Every WM_LBUTTONUP whatever its wParam: (wParam, lParam).
    std::vector<std::pair<WPARAM, LPARAM>> releases;
    std::vector<int> progress;
    std::vector<UINT_PTR> timers;
    // Optional reaction to WM_TIMER (after recording it).
    std::function<void(UINT_PTR)> onTimer;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    COLORREF fill_;
    std::function<LRESULT(HDC)> erase_;
};

// Dispatches this thread's messages for `ms` milliseconds (at least one pass).
void PumpMessages(DWORD ms);
// Dispatches until `done` answers true or WaitCeiling(timeoutMs) has passed;
// answers done().
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs);

// Real input through SendInput: pointer to screen (x, y), left button.
void MovePointerTo(int x, int y);
void PressLeft();
void ReleaseLeft();
