// The skin's pictures, colours and text sizes: what every skinned control and
// painter is drawn from. Portable (no Windows header), so the host tests see
// the same numbers.
//
// Pictures are resources of type "PNG" in the executable (resources/skin.rc),
// their ids shared with it through resources/resource_ids.h;
// two of them are in fact a JPEG (233) and a BMP (234) stored under that type.
// Ids 203, 204 and 224 do not exist.
#pragma once

#include <cstdint>

#include "resources/resource_ids.h"

// Resource ids (sizes in pixels; a strip holds the normal look in its left
// half and the hover look in its right half).
enum SkinPicture : int {
    kPicPageBackground = KAVRIN_PIC_PAGE_BACKGROUND,  // 550 x 400, opaque: welcome, options and progress pages
    kPicLogo = KAVRIN_PIC_LOGO,                       // 220 x 35
    kPicCloseStrip = KAVRIN_PIC_CLOSE_STRIP,          // 60 x 20
    kPicExpressInstall = KAVRIN_PIC_EXPRESS_INSTALL,  // 408 x 66
    kPicMinimiseStrip = KAVRIN_PIC_MINIMISE_STRIP,    // 60 x 20
    kPicCheckGlyphs = KAVRIN_PIC_CHECK_GLYPHS,        // 26 x 13, opaque: unchecked left, checked right
    kPicCustomInstall = KAVRIN_PIC_CUSTOM_INSTALL,    // 146 x 24
    kPicPathFrame = KAVRIN_PIC_PATH_FRAME,            // 311 x 32
    kPicBrowse = KAVRIN_PIC_BROWSE,                   // 152 x 32
    kPicNextStep = KAVRIN_PIC_NEXT_STEP,              // 288 x 48
    kPicProgressTrack = KAVRIN_PIC_PROGRESS_TRACK,    // 500 x 15
    kPicBack = KAVRIN_PIC_BACK,                       // 100 x 25
    kPicDialogCard = KAVRIN_PIC_DIALOG_CARD,          // 300 x 150
    kPicQuitButton = KAVRIN_PIC_QUIT_BUTTON,          // 144 x 26
    kPicContinueButton = KAVRIN_PIC_CONTINUE_BUTTON,  // 144 x 26
    kPicFillLeftEnd = KAVRIN_PIC_FILL_LEFT_END,       // 5 x 13, opaque
    kPicFillColumn = KAVRIN_PIC_FILL_COLUMN,          // 1 x 13, opaque
    kPicFillRightEnd = KAVRIN_PIC_FILL_RIGHT_END,     // 5 x 13, opaque
    kPicHeadFrame0 = KAVRIN_PIC_HEAD_FRAME0,          // 20 x 13 each, opaque: one, two, three arrows
    kPicHeadFrame1 = KAVRIN_PIC_HEAD_FRAME1,
    kPicHeadFrame2 = KAVRIN_PIC_HEAD_FRAME2,
    kPicFinishNotice = KAVRIN_PIC_FINISH_NOTICE,      // 306 x 93
    kPicProgressBanner = KAVRIN_PIC_PROGRESS_BANNER,  // 470 x 170
    kPicWelcomeNotice = KAVRIN_PIC_WELCOME_NOTICE,    // 240 x 73, palette PNG with a transparency table
    kPicYesButton = KAVRIN_PIC_YES_BUTTON,            // 144 x 26
    kPicNoButton = KAVRIN_PIC_NO_BUTTON,
    kPicOkButton = KAVRIN_PIC_OK_BUTTON,
    kPicViewerError = KAVRIN_PIC_VIEWER_ERROR,          // 69 x 90
    kPicViewerIcon = KAVRIN_PIC_VIEWER_ICON,            // 20 x 20
    kPicSetupBackground = KAVRIN_PIC_SETUP_BACKGROUND,  // 400 x 300 JPEG
    kPicSetupStart = KAVRIN_PIC_SETUP_START,            // 292 x 46 BMP, 24 bits
    kPicSetupClose = KAVRIN_PIC_SETUP_CLOSE,            // 116 x 29 palette PNG: four 29 x 29 frames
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
constexpr uint32_t kPageBody = SkinRgb(247, 250, 250);  // picture 201's light body

// Texts the painters draw, and that the pages and controls report to
// assistive tools (what a picture says is with its row in wizard/*_controls.h;
// the texts that name the product come from its manifest).
inline constexpr wchar_t kCaptionInstallTo[] = L"安装到:";
inline constexpr wchar_t kFinishNoticeText[] = L"安装完成";  // picture 225

// Character heights in pixels (fonts are made with the negative of these).
constexpr int kTextLabel = 12;      // check boxes, links, folder and stock-code line
constexpr int kTextProgress = 13;   // progress caption
constexpr int kTextQuestion = 14;   // cancel confirmation
constexpr int kTextInstallTo = 16;  // "安装到:"
constexpr int kTextPercentSign = 22;
constexpr int kTextPercent = 30;
constexpr int kWeightBold = 700;
