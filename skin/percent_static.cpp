/*
 * Builds its surface and loads picture 201 on WM_CREATE. SetPercent then redraws the number on a
 * fresh copy of the background and pushes it to the window at once, while WM_PAINT only copies the
 * surface. Describe reports the text SetPercent last formatted, followed by "%".
 */
#include "skin/percent_static.h"

#include "skin/control_paint.h"
#include "skin/skin_catalog.h"
#include "skin/skin_font.h"

HWND CPercentStatic::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle) {
    return CreateControl(kClassName, parent, rect, name, style, exStyle, 0);
}

void CPercentStatic::Build() {
    RECT client = {};
    GetClientRect(hwnd_, &client);
    // The client rectangle's origin is (0, 0), so its right and bottom are the width and height.
    width_ = client.right;
    height_ = client.bottom;
    place_ = RectInParent(hwnd_);
    surface_.Create(nullptr, width_, height_);
    LoadSkinImage(&background_, kPicPageBackground, kSkinResourceType);
    // Colour and mode stay set on the surface for every later number.
    SetBkMode(surface_.dc(), TRANSPARENT);
    SetTextColor(surface_.dc(), kPaleGreen);
}

void CPercentStatic::SetPercent(int n) {
    // Formatting comes before the window check, so text_ and Describe follow n even when nothing
    // can be drawn.
    FormatPercent(n, text_);
    // A window DC of no window is the screen's: never draw there.
    if (hwnd_ == nullptr || !IsWindow(hwnd_)) return;
    CopyImage(surface_.dc(), 0, 0, width_, height_, background_, place_.left, place_.top);
    const FontHandle font = CreateSkinFont(kTextPercent, kFaceYaHei);
    // For example, n 7 draws at x 40, n 45 at x 20 and n 100 at x 0.
    DrawTextAt(surface_.dc(), PercentTextX(n), 0, text_, font.get(), kPaleGreen, TRANSPARENT);
    WindowDc dc(hwnd_);
    CopySurface(dc.get(), 0, 0, surface_);
}

bool CPercentStatic::Describe(AccessibleFacts& facts) {
    facts.role = ROLE_SYSTEM_PROGRESSBAR;
    facts.name = caption_;
    facts.state = STATE_SYSTEM_READONLY;
    int units = 0;
    while (text_[units] != 0) {
        facts.value[units] = text_[units];
        ++units;
    }
    facts.value[units] = L'%';  // kPercentTextUnits is far below the value's room
    return true;
}

bool CPercentStatic::OnMessage(UINT message, WPARAM, LPARAM, LRESULT& result) {
    result = 0;
    if (message == WM_CREATE) {
        Build();
        return true;
    }
    if (message == WM_PAINT) {
        PaintScope paint(hwnd_);
        CopySurface(paint.dc(), 0, 0, surface_);
        return true;
    }
    return false;
}
