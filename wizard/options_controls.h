// The options page's controls: their ids, the page's size, the table the
// page creates them from (shown at once), and the rows of the offers the
// build makes, one under the other below the two check boxes.
#pragma once

#include <windows.h>

#include "skin/skin_catalog.h"
#include "wizard/control_layout.h"

struct OptionsControls {
    enum ControlId {
        kImageId = 1000,
        kMinimiseId = 2001,
        kCloseId = 2002,
        kPathEditId = 2006,
        kBrowseId = 2007,
        kInstallId = 2008,
        kAutorunId = 2009,
        kShortcutsId = 2010,
        kBackId = 2011,
        kFirstOfferId = 4000,
    };
    static constexpr int kWidth = 550, kHeight = 400;  // pixels
    static constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
    static constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
    // In creation order: logo, minimise, close, install, browse, the
    // shortcut and start-up boxes, the folder's edit box, back.
    static constexpr ControlLayout kTable[] = {
        {{13, 13, 233, 48}, L"LOGO", kImageId, kPicLogo, L"澈禾 网络加速器", kShown},
        {{480, 13, 510, 33}, L"minisizeButton", kMinimiseId, kPicMinimiseStrip, L"最小化", kClickable},
        {{510, 13, 540, 33}, L"minisizeButton", kCloseId, kPicCloseStrip, L"关闭", kClickable},
        {{350, 230, 494, 278}, L"installButton", kInstallId, kPicNextStep, L"立即安装", kClickable},
        {{421, 145, 497, 177}, L"installButton", kBrowseId, kPicBrowse, L"更改路径", kClickable},
        {{105, 215, 240, 230}, L"quicklaunch", kShortcutsId, 0, L"自动创建快捷方式", kClickable},
        {{105, 240, 240, 255}, L"autorun", kAutorunId, 0, L"开机自动运行", kClickable},
        {{118, 152, 412, 175}, L"pathEdit", kPathEditId, 0, nullptr, kShown | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL},
        {{20, 360, 70, 384}, L"backButton", kBackId, kPicBack, L"返回", kClickable},
    };

    // Offer `index` (from 0) with its label: 18 pixels high, 25 apart.
    static constexpr ControlLayout OfferRow(int index, const wchar_t* label) {
        const int top = 265 + 25 * index;
        return {{105, top, 340, top + 18}, L"additialSoftware", kFirstOfferId + index, 0, label, kClickable};
    }
};
