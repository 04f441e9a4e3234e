// The agreement viewer's controls: their ids, the viewer's size, the table
// the viewer creates them from (the error look's hidden), and the place of
// the web view. Its texts are 12-pixel "微软雅黑" on the viewer's grey: the
// notices grey, the title (the window title, given at run time) link green.
#pragma once

#include <windows.h>

#include "skin/image_controls.h"
#include "skin/my_static_ctrl.h"
#include "skin/skin_catalog.h"
#include "wizard/control_layout.h"

struct ViewerControls {
    enum ControlId { kCloseId = 2002, kBrowserId = 5001, kRefreshId = 5002 };
    static constexpr int kWidth = 450, kHeight = 300;  // pixels
    static constexpr int kTextSize = 12;               // pixels
    static constexpr COLORREF kNoticeGrey = RGB(113, 113, 113);
    static constexpr DWORD kHidden = WS_CHILD | SS_NOTIFY;
    static constexpr DWORD kShown = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
    // In creation order: the error picture, the title icon, close, the two
    // error texts, the loading notice, the title, the refresh link.
    static constexpr ControlLayout kTable[] = {
        {{180, 92, 249, 182}, CAlphaImage::kSolidBackdropName, 0, kPicViewerError, nullptr, WS_CHILD},
        {{8, 8, 28, 28}, CAlphaImage::kSolidBackdropName, 0, kPicViewerIcon, nullptr, WS_CHILD | WS_VISIBLE},
        {{420, 8, 450, 27}, L"closeButton", kCloseId, kPicCloseStrip, L"关闭", kShown},
        {{100, 190, 250, 208}, L"网络不给力，页面无法显示。", 0, 0, nullptr, kHidden},
        {{280, 190, 340, 208}, L"或稍后再试", 0, 0, nullptr, kHidden},
        {{150, 143, 290, 163}, L"正在加载页面，请稍等。。。", 0, 0, nullptr, kShown},
        {{33, 10, 140, 25}, nullptr, 0, 0, nullptr, kShown},
        {{254, 192, 278, 210}, L"protocol", kRefreshId, 0, nullptr, kHidden},
    };
    // Under the title bar, to the bottom edge.
    static constexpr RECT kBrowserRect = {0, 34, kWidth, kHeight};
};

// A notice of the viewer, made from its row.
inline HWND CreateFromRow(CMyStaticCtrl& notice, HWND parent, const ControlLayout& row, DWORD shown) {
    return notice.Create(parent, row.rect, row.name, row.style | shown, 0, ViewerControls::kTextSize,
                         ViewerControls::kNoticeGrey);
}

// The viewer's title and its text.
struct ViewerTitle {
    CMyStaticCtrl& control;
    const wchar_t* text;
};
inline HWND CreateFromRow(const ViewerTitle& title, HWND parent, const ControlLayout& row, DWORD shown) {
    return title.control.Create(parent, row.rect, title.text, row.style | shown, 0, ViewerControls::kTextSize,
                                kLinkGreen);
}
