// Backgrounds of the small dialogs and of the agreement viewer.
//
// The cancel confirmation, the message dialog and the finish page compose
// theirs once, in their initialisation, and copy it on every erase. Their
// pictures (215, 225) are blended onto the new black surface as they are,
// without premultiplying: the pictures are opaque inside the dialogs'
// cut-corner regions, and their corner pixels carry the frame colour.
// The post-install options dialog and the agreement viewer keep nothing and
// draw on every erase.
#pragma once

#include <windows.h>

#include "skin/skin_surface.h"

class DialogBackground {
public:
    // CQuitDlg: picture 215 with the product's question (the shipped one
    // "您确定取消安装澈禾吗？") at (70, 40), 14-pixel font, green RGB(13,150,13).
    void BuildQuitDlg(const wchar_t* question);
    // CCommonDlg: picture 215 (its message is a control of its own).
    void BuildCommonDlg();
    // CFinishDlg: picture 225.
    void BuildFinishDlg();

    // Answers WM_ERASEBKGND: copies the surface to (0, 0); 1.
    LRESULT OnEraseBackground(HDC dc) const;
    const SkinSurface& surface() const { return surface_; }

private:
    void BuildFrom(int pictureId);

    SkinSurface surface_;
};

// CSetupDlg, on every erase: picture 233 (400 x 300) at (0, 0) when it loads;
// nothing otherwise.
void DrawSetupDlgBackground(HDC dc);

// VertifyDlg, on every erase: (0, 0, 450, 300) in light grey RGB(237,237,237),
// through an off-screen surface. Answers 1.
LRESULT DrawVertifyDlgBackground(HDC dc);
