// The size and kind of every skin picture, by resource id: what the pages,
// controls and painters are laid out for. A product's own wizard pictures
// (the manifest's wizard.pictures) replace these one for one, and the
// manifest compiler holds each to this table. Portable: constants only.
#pragma once

#include "resources/resource_ids.h"

// The encoding of a picture's bytes. Only the options dialog's background is jpeg and only its
// start button is bmp; every other row is png.
enum class PictureKind { png, jpeg, bmp };

// One row of the table: which resource, in which encoding, and the exact size a replacement must
// have.
struct SkinPictureSize {
    int id;
    PictureKind kind;
    // These sizes match the sizes noted beside SkinPicture in skin_catalog.h. For strips, a look
    // is half the width: the close strip's 60 x 20 gives two 30 x 20 looks.
    int width, height;  // pixels
    // A phrase beginning with "the", so a message can name the picture in a sentence.
    const char* role;   // for messages
};

// 32 rows, one per SkinPicture value and in the same order. The entries are constant expressions,
// so the table can be checked at compile time or searched by id at run time. The options dialog's
// close button is 116 wide because it holds four 29 x 29 frames, and the check glyphs are two 13 x
// 13 glyphs side by side.
inline constexpr SkinPictureSize kSkinPictureSizes[] = {
    {KAVRIN_PIC_PAGE_BACKGROUND, PictureKind::png, 550, 400, "the pages' background"},
    {KAVRIN_PIC_LOGO, PictureKind::png, 220, 35, "the logo"},
    {KAVRIN_PIC_CLOSE_STRIP, PictureKind::png, 60, 20, "the close button"},
    {KAVRIN_PIC_EXPRESS_INSTALL, PictureKind::png, 408, 66, "the express-install button"},
    {KAVRIN_PIC_MINIMISE_STRIP, PictureKind::png, 60, 20, "the minimise button"},
    {KAVRIN_PIC_CHECK_GLYPHS, PictureKind::png, 26, 13, "the check-box glyphs"},
    {KAVRIN_PIC_CUSTOM_INSTALL, PictureKind::png, 146, 24, "the custom-install button"},
    {KAVRIN_PIC_PATH_FRAME, PictureKind::png, 311, 32, "the folder frame"},
    {KAVRIN_PIC_BROWSE, PictureKind::png, 152, 32, "the browse button"},
    {KAVRIN_PIC_NEXT_STEP, PictureKind::png, 288, 48, "the install button"},
    {KAVRIN_PIC_PROGRESS_TRACK, PictureKind::png, 500, 15, "the progress track"},
    {KAVRIN_PIC_BACK, PictureKind::png, 100, 25, "the back button"},
    {KAVRIN_PIC_DIALOG_CARD, PictureKind::png, 300, 150, "the dialog card"},
    {KAVRIN_PIC_QUIT_BUTTON, PictureKind::png, 144, 26, "the quit button"},
    {KAVRIN_PIC_CONTINUE_BUTTON, PictureKind::png, 144, 26, "the continue button"},
    {KAVRIN_PIC_FILL_LEFT_END, PictureKind::png, 5, 13, "the progress fill's left end"},
    {KAVRIN_PIC_FILL_COLUMN, PictureKind::png, 1, 13, "the progress fill's column"},
    {KAVRIN_PIC_FILL_RIGHT_END, PictureKind::png, 5, 13, "the progress fill's right end"},
    {KAVRIN_PIC_HEAD_FRAME0, PictureKind::png, 20, 13, "the progress head, first frame"},
    {KAVRIN_PIC_HEAD_FRAME1, PictureKind::png, 20, 13, "the progress head, second frame"},
    {KAVRIN_PIC_HEAD_FRAME2, PictureKind::png, 20, 13, "the progress head, third frame"},
    {KAVRIN_PIC_FINISH_NOTICE, PictureKind::png, 306, 93, "the finish notice"},
    {KAVRIN_PIC_PROGRESS_BANNER, PictureKind::png, 470, 170, "the progress banner"},
    {KAVRIN_PIC_WELCOME_NOTICE, PictureKind::png, 240, 73, "the welcome notice"},
    {KAVRIN_PIC_YES_BUTTON, PictureKind::png, 144, 26, "the yes button"},
    {KAVRIN_PIC_NO_BUTTON, PictureKind::png, 144, 26, "the no button"},
    {KAVRIN_PIC_OK_BUTTON, PictureKind::png, 144, 26, "the OK button"},
    {KAVRIN_PIC_VIEWER_ERROR, PictureKind::png, 69, 90, "the viewer's error picture"},
    {KAVRIN_PIC_VIEWER_ICON, PictureKind::png, 20, 20, "the viewer's icon"},
    {KAVRIN_PIC_SETUP_BACKGROUND, PictureKind::jpeg, 400, 300, "the options dialog's background"},
    {KAVRIN_PIC_SETUP_START, PictureKind::bmp, 292, 46, "the options dialog's start button"},
    {KAVRIN_PIC_SETUP_CLOSE, PictureKind::png, 116, 29, "the options dialog's close button"},
};
