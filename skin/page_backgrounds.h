// Background painters of the three main pages. Each composes its page's
// background once, on the first WM_ERASEBKGND (compatible with the context
// being erased), keeps it until the page goes, and copies it on every erase.
// All three start from picture 201 at (0, 0), which the picture controls of
// the pages (CAlphaImage, CPercentStatic) rely on.
#pragma once

#include <windows.h>

#include "skin/skin_surface.h"

// Welcome page (FirstMainDlg). After the copy it draws, straight onto the
// erase context, the install folder as the page shortened it (DisplayPath,
// centred on x = 234.5 in the rectangle 234 - w / 2, 284, 235 + w / 2,
// 284 + h for its measured size w x h) and the stock-code line, both in
// mid grey with the 12-pixel font; so the page only invalidates itself after
// changing the folder. The note is the product's (the shipped one gives its
// maker's stock code), centred in (415, 370) - (530, 385); "" draws none.
class CFirstBkgnd {
public:
    // Answers WM_ERASEBKGND: 1.
    LRESULT OnEraseBackground(HDC dc, const wchar_t* displayPath, SIZE displayPathSize, const wchar_t* note);
    const SkinSurface& surface() const { return surface_; }

private:
    SkinSurface surface_;
    bool built_ = false;
};

// Options page (SecondMainDlg): picture 201, the install-folder frame 210 at
// (110, 145) and the caption "安装到:" at (50, 150). Under the offers' check
// boxes, which lie across 201's dark band, a panel of the page's light body:
// their black labels (about 20:1 there) would be 1.3:1 on the band.
class CSecondBkgnd {
public:
    // The number of offer rows (wizard/options_controls.h, OfferRow) the page
    // shows; set before the first erase.
    void SetOfferRows(int count) { offerRows_ = count; }
    LRESULT OnEraseBackground(HDC dc);
    const SkinSurface& surface() const { return surface_; }

private:
    SkinSurface surface_;
    int offerRows_ = 0;
    bool built_ = false;
};

// Progress page (ThirdMainDlg): picture 201, the track 213 at (25, 340), the
// fill's left end 218 at (26, 341), the "%" sign at (85, 275) and the
// product's caption (the shipped one "正在为您安装澈禾") at (25, 310), both in
// pale green. The caption is drawn once, on the first erase.
class CThirdBkgnd {
public:
    LRESULT OnEraseBackground(HDC dc, const wchar_t* caption);
    const SkinSurface& surface() const { return surface_; }

private:
    SkinSurface surface_;
    bool built_ = false;
};
