/*
 * Composes or draws the dialog backgrounds from skin pictures. BuildFrom loads a picture into a
 * surface of the picture's size, and the three Build methods start from it; the quit dialog also
 * draws its question. OnEraseBackground then copies that surface on every erase. The setup and
 * agreement-viewer backgrounds keep nothing and draw afresh each time.
 */
#include "skin/dialog_backgrounds.h"

#include "skin/skin_catalog.h"
#include "skin/skin_font.h"

namespace {

constexpr int kViewerWidth = 450, kViewerHeight = 300;  // pixels

}  // namespace

void DialogBackground::BuildFrom(int pictureId) {
    SkinImage picture;
    LoadSkinImage(&picture, pictureId, kSkinResourceType);
    surface_.Create(nullptr, picture.width, picture.height);
    // When the surface could not be made, nothing is drawn, and BuildQuitDlg checks again so that
    // it skips its question.
    if (surface_.empty()) return;
    SetBkMode(surface_.dc(), TRANSPARENT);
    BlendImage(surface_.dc(), 0, 0, picture.width, picture.height, picture, 0, 0);
}

void DialogBackground::BuildQuitDlg(const wchar_t* question) {
    BuildFrom(kPicDialogCard);
    if (surface_.empty()) return;
    const FontHandle font = CreateSkinFont(kTextQuestion, kFaceYaHei);
    DrawTextAt(surface_.dc(), 70, 40, question, font.get(), kQuestionGreen, TRANSPARENT);
}

void DialogBackground::BuildCommonDlg() { BuildFrom(kPicDialogCard); }

void DialogBackground::BuildFinishDlg() { BuildFrom(kPicFinishNotice); }

LRESULT DialogBackground::OnEraseBackground(HDC dc) const {
    CopySurface(dc, 0, 0, surface_);
    return 1;
}

void DrawSetupDlgBackground(HDC dc) {
    SkinImage picture;
    LoadSkinImage(&picture, kPicSetupBackground, kSkinResourceType);
    CopyImage(dc, 0, 0, 400, 300, picture, 0, 0);
}

LRESULT DrawVertifyDlgBackground(HDC dc) {
    SkinSurface buffer;
    buffer.Create(dc, kViewerWidth, kViewerHeight);
    FillSolid(buffer.dc(), 0, 0, kViewerWidth, kViewerHeight, kLightGrey);
    CopySurface(dc, 0, 0, buffer);
    return 1;
}
