#include "skin/page_backgrounds.h"

#include "skin/skin_catalog.h"
#include "skin/skin_font.h"

namespace {

// Surface of picture 201's size with the picture on it (an opaque copy). An
// empty picture gives an empty surface: the page then paints nothing.
void StartFromPageBackground(SkinSurface& surface, HDC reference) {
    SkinImage page;
    LoadSkinImage(&page, kPicPageBackground, kSkinResourceType);
    surface.Create(reference, page.width, page.height);
    BlendImage(surface.dc(), 0, 0, page.width, page.height, page, 0, 0);
}

// A premultiplied picture blended at (x, y) at its own size.
void BlendPicture(HDC dc, int pictureId, int x, int y, bool premultiply) {
    SkinImage picture;
    LoadSkinImage(&picture, pictureId, kSkinResourceType);
    if (premultiply) PremultiplyAlpha(picture, false);
    BlendImage(dc, x, y, picture.width, picture.height, picture, 0, 0);
}

}  // namespace

LRESULT CFirstBkgnd::OnEraseBackground(HDC dc, const wchar_t* displayPath, SIZE displayPathSize, const wchar_t* note) {
    if (!built_) {
        StartFromPageBackground(surface_, dc);
        built_ = true;
    }
    CopySurface(dc, 0, 0, surface_);

    const FontHandle font = CreateSkinFont(kTextLabel, kFaceYaHei);
    const UINT centred = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    const int halfWidth = displayPathSize.cx / 2;
    const RECT path = {234 - halfWidth, 284, halfWidth + 235, 284 + displayPathSize.cy};
    DrawTextIn(dc, path, displayPath, font.get(), kMidGrey, TRANSPARENT, centred);
    static constexpr RECT stockCode = {415, 370, 530, 385};
    DrawTextIn(dc, stockCode, note, font.get(), kMidGrey, TRANSPARENT, centred);
    return 1;
}

LRESULT CSecondBkgnd::OnEraseBackground(HDC dc) {
    if (!built_) {
        StartFromPageBackground(surface_, dc);
        BlendPicture(surface_.dc(), kPicPathFrame, 110, 145, true);
        // Rows of 18 pixels every 25 from y 265, boxes from x 105 to 340:
        // the panel reaches 3 and 5 pixels around them.
        if (offerRows_ > 0) FillSolid(surface_.dc(), 100, 262, 245, 25 * offerRows_ - 1, kPageBody);
        const FontHandle font = CreateSkinFont(kTextInstallTo, kFaceYaHei);
        DrawTextAt(surface_.dc(), 50, 150, kCaptionInstallTo, font.get(), kSlateBlue, TRANSPARENT);
        built_ = true;
    }
    CopySurface(dc, 0, 0, surface_);
    return 1;
}

LRESULT CThirdBkgnd::OnEraseBackground(HDC dc, const wchar_t* caption) {
    if (!built_) {
        StartFromPageBackground(surface_, dc);
        BlendPicture(surface_.dc(), kPicProgressTrack, 25, 340, true);
        BlendPicture(surface_.dc(), kPicFillLeftEnd, 26, 341, false);
        const FontHandle sign = CreateSkinFont(kTextPercentSign, kFaceYaHei);
        DrawTextAt(surface_.dc(), 85, 275, L"%", sign.get(), kPaleGreen, TRANSPARENT);
        const FontHandle captionFont = CreateSkinFont(kTextProgress, kFaceYaHei);
        DrawTextAt(surface_.dc(), 25, 310, caption, captionFont.get(), kPaleGreen, TRANSPARENT);
        built_ = true;
    }
    CopySurface(dc, 0, 0, surface_);
    return 1;
}
