// The skin's pictures, colours and text sizes: what every skinned control and
// painter is drawn from. Portable (no Windows header), so the host tests see
// the same numbers.
//
// Pictures are resources of type "PNG" in the executable (resources/skin.rc);
// two of them are in fact a JPEG (233) and a BMP (234) stored under that type.
// Ids 203, 204 and 224 do not exist.
#pragma once

#include <cstdint>

// Resource ids (sizes in pixels; a strip holds the normal look in its left
// half and the hover look in its right half).
enum SkinPicture : int {
    kPicPageBackground = 201,  // 550 x 400, opaque: welcome, options and progress pages
    kPicLogo = 202,            // 220 x 35
    kPicCloseStrip = 205,      // 60 x 20
    kPicExpressInstall = 206,  // 408 x 66
    kPicMinimiseStrip = 207,   // 60 x 20
    kPicCheckGlyphs = 208,     // 26 x 13, opaque: unchecked left, checked right
    kPicCustomInstall = 209,   // 146 x 24
    kPicPathFrame = 210,       // 311 x 32
    kPicBrowse = 211,          // 152 x 32
    kPicNextStep = 212,        // 288 x 48
    kPicProgressTrack = 213,   // 500 x 15
    kPicBack = 214,            // 100 x 25
    kPicDialogCard = 215,      // 300 x 150
    kPicQuitButton = 216,      // 144 x 26
    kPicContinueButton = 217,  // 144 x 26
    kPicFillLeftEnd = 218,     // 5 x 13, opaque
    kPicFillColumn = 219,      // 1 x 13, opaque
    kPicFillRightEnd = 220,    // 5 x 13, opaque
    kPicHeadFrame0 = 221,      // 20 x 13 each, opaque: one, two, three arrows
    kPicHeadFrame1 = 222,
    kPicHeadFrame2 = 223,
    kPicFinishNotice = 225,    // 306 x 93
    kPicProgressBanner = 226,  // 470 x 170
    kPicWelcomeNotice = 227,   // 240 x 73, palette PNG with a transparency table
    kPicYesButton = 228,       // 144 x 26
    kPicNoButton = 229,
    kPicOkButton = 230,
    kPicViewerError = 231,      // 69 x 90
    kPicViewerIcon = 232,       // 20 x 20
    kPicSetupBackground = 233,  // 400 x 300 JPEG
    kPicSetupStart = 234,       // 292 x 46 BMP, 24 bits
    kPicSetupClose = 235,       // 116 x 29 palette PNG: four 29 x 29 frames
};

// Colours in the layout of a Windows COLORREF (0x00BBGGRR).
constexpr uint32_t SkinRgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

constexpr uint32_t kKeyWhite = SkinRgb(255, 255, 255);      // fill of keyed surfaces, and the key
constexpr uint32_t kLightGrey = SkinRgb(237, 237, 237);     // agreement viewer
constexpr uint32_t kDarkSlate = SkinRgb(17, 30, 38);        // behind the post-install check box
constexpr uint32_t kNearWhite = SkinRgb(240, 240, 240);     // its label
constexpr uint32_t kPaleGreen = SkinRgb(200, 225, 200);     // percentage, "%", progress caption
constexpr uint32_t kSlateBlue = SkinRgb(41, 57, 85);        // "安装到:"
constexpr uint32_t kQuestionGreen = SkinRgb(13, 150, 13);   // cancel confirmation question
constexpr uint32_t kLeafGreen = SkinRgb(90, 160, 90);       // agreement link, welcome page
constexpr uint32_t kLinkGreen = SkinRgb(17, 156, 58);       // links of the agreement viewer
constexpr uint32_t kMidGrey = SkinRgb(122, 122, 122);       // install folder, stock-code line
constexpr uint32_t kLightMidGrey = SkinRgb(150, 150, 150);  // credit line
constexpr uint32_t kBlack = SkinRgb(0, 0, 0);

// Character heights in pixels (fonts are made with the negative of these).
constexpr int kTextLabel = 12;      // check boxes, links, folder and stock-code line
constexpr int kTextProgress = 13;   // progress caption
constexpr int kTextQuestion = 14;   // cancel confirmation
constexpr int kTextInstallTo = 16;  // "安装到:"
constexpr int kTextPercentSign = 22;
constexpr int kTextPercent = 30;
constexpr int kWeightBold = 700;
