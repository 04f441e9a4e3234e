// A borderless top-level window standing in for one of the installer's pages
// or dialogs in the gallery: it erases and paints with the handlers it is
// given and colours its edit and static children as the pages do.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/window_base.h"

class GalleryWindow : public Window {
public:
    // Created hidden at screen (x, y); Show() shows it without activating.
    // `erase` answers WM_ERASEBKGND; `paint`, when given, runs after each
    // WM_PAINT's BeginPaint and EndPaint. Edit children get the options
    // page's slate-blue text on white, static children the message dialog's
    // green text on a transparent background.
    GalleryWindow(int x, int y, int width, int height, std::function<LRESULT(HDC)> erase,
                  std::function<void()> paint = nullptr);
    ~GalleryWindow();
    GalleryWindow(const GalleryWindow&) = delete;
    GalleryWindow& operator=(const GalleryWindow&) = delete;

    void Show();
    RECT ScreenRect() const;

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    std::function<LRESULT(HDC)> erase_;
    std::function<void()> paint_;
};

// Dispatches this thread's messages for `ms` milliseconds.
void PumpFor(DWORD ms);
