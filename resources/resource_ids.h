// The ids of the installer's icon (resources/installer.rc), the wizard's
// dialog templates (resources/wizard.rc) and the skin pictures
// (resources/skin.rc), shared by the resource scripts and the C++: plain
// #define lines only, since windres reads this file too.
#pragma once

// The installer's icon: the file's icon in Explorer and each page's window icon.
#define KAVRIN_ICON_INSTALLER 128

// Dialog templates, by the class that runs each.
#define KAVRIN_DLG_QUIT 100              // CQuitDlg
#define KAVRIN_DLG_AGREEMENT_VIEWER 127  // VertifyDlg
#define KAVRIN_DLG_WELCOME 129           // FirstMainDlg
#define KAVRIN_DLG_OPTIONS 130           // SecondMainDlg
#define KAVRIN_DLG_PROGRESS 131          // ThirdMainDlg
#define KAVRIN_DLG_MESSAGE 132           // CCommonDlg
#define KAVRIN_DLG_SETUP 133             // CSetupDlg
#define KAVRIN_DLG_FINISH 224            // CFinishDlg

// Skin pictures, resource type "PNG" (skin/skin_catalog.h names them for the
// C++ and gives their sizes).
#define KAVRIN_PIC_PAGE_BACKGROUND 201
#define KAVRIN_PIC_LOGO 202
#define KAVRIN_PIC_CLOSE_STRIP 205
#define KAVRIN_PIC_EXPRESS_INSTALL 206
#define KAVRIN_PIC_MINIMISE_STRIP 207
#define KAVRIN_PIC_CHECK_GLYPHS 208
#define KAVRIN_PIC_CUSTOM_INSTALL 209
#define KAVRIN_PIC_PATH_FRAME 210
#define KAVRIN_PIC_BROWSE 211
#define KAVRIN_PIC_NEXT_STEP 212
#define KAVRIN_PIC_PROGRESS_TRACK 213
#define KAVRIN_PIC_BACK 214
#define KAVRIN_PIC_DIALOG_CARD 215
#define KAVRIN_PIC_QUIT_BUTTON 216
#define KAVRIN_PIC_CONTINUE_BUTTON 217
#define KAVRIN_PIC_FILL_LEFT_END 218
#define KAVRIN_PIC_FILL_COLUMN 219
#define KAVRIN_PIC_FILL_RIGHT_END 220
#define KAVRIN_PIC_HEAD_FRAME0 221
#define KAVRIN_PIC_HEAD_FRAME1 222
#define KAVRIN_PIC_HEAD_FRAME2 223
#define KAVRIN_PIC_FINISH_NOTICE 225
#define KAVRIN_PIC_PROGRESS_BANNER 226
#define KAVRIN_PIC_WELCOME_NOTICE 227
#define KAVRIN_PIC_YES_BUTTON 228
#define KAVRIN_PIC_NO_BUTTON 229
#define KAVRIN_PIC_OK_BUTTON 230
#define KAVRIN_PIC_VIEWER_ERROR 231
#define KAVRIN_PIC_VIEWER_ICON 232
#define KAVRIN_PIC_SETUP_BACKGROUND 233
#define KAVRIN_PIC_SETUP_START 234
#define KAVRIN_PIC_SETUP_CLOSE 235
