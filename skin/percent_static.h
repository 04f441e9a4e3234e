// CPercentStatic: the progress page's large percentage number, drawn in pale
// green RGB(200,225,200) with the 30-pixel font over a copy of the page
// background picture 201 taken at the control's place (so the parent must
// show 201 unscaled at its client origin).
#pragma once

#include <windows.h>

#include "platform/static_superclass.h"
#include "skin/percent_text.h"
#include "skin/skin_surface.h"

class CPercentStatic : public StaticSuperclass {
public:
    static constexpr wchar_t kClassName[] = L"CPercentStatic";

    // Creates the control in `rect` (parent client pixels); its surface is
    // made while the window is created. The page then calls SetPercent(0).
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle);

    // Shows n: a fresh copy of the background, the number at x = 40 (one
    // digit), 20 (two) or 0 (three), then an immediate redraw.
    void SetPercent(int n);

    // The page's caption, which names the control for assistive tools; the
    // text is the page's and must outlive the control.
    void SetCaption(const wchar_t* caption) { caption_ = caption; }

    const SkinSurface& look() const { return surface_; }
    const wchar_t* text() const { return text_; }

protected:
    bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // A progress bar named by the page's caption, its value the number shown
    // and "%".
    bool Describe(AccessibleFacts& facts) override;

private:
    void Build();

    RECT place_ = {};  // in the parent's client pixels
    const wchar_t* caption_ = nullptr;
    SkinSurface surface_;
    SkinImage background_;  // page background 201, kept with the control
    int width_ = 0, height_ = 0;
    wchar_t text_[kPercentTextUnits] = {};
};
