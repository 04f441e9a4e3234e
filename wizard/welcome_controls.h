// The welcome page's controls: their ids and the table the page creates them
// from, hidden (the page shows them once it knows its layout). The
// custom-install button is created out of the way and then placed beside the
// folder text (CustomInstallButtonX, wizard/welcome_rules.h).
#pragma once

#include <windows.h>

#include "skin/skin_catalog.h"
#include "wizard/control_layout.h"

struct WelcomeControls {
    enum ControlId {
        kImageId = 1000,
        kExpressInstallId = 2000,
        kMinimiseId = 2001,
        kCloseId = 2002,
        kCustomInstallId = 2003,
        kAgreementId = 2004,
        kAgreementLinkId = 2005,
    };
    static constexpr DWORD kPicture = WS_CHILD;
    static constexpr DWORD kClickable = WS_CHILD | SS_NOTIFY;
    // In creation order: logo, slogan, express install, minimise, close,
    // agreement box and link, custom install.
    static constexpr ControlLayout kTable[] = {
        {{13, 13, 233, 48}, L"LOGO", kImageId, kPicLogo, L"澈禾 网络加速器", kPicture},
        {{155, 97, 395, 170}, L"NOTICE", kImageId, kPicWelcomeNotice, L"让网络快人一步", kPicture},
        {{174, 193, 378, 259}, L"PngButton", kExpressInstallId, kPicExpressInstall, L"一键安装", kClickable},
        {{480, 13, 510, 33}, L"minisizeButton", kMinimiseId, kPicMinimiseStrip, L"最小化", kClickable},
        {{510, 13, 540, 33}, L"closeButton", kCloseId, kPicCloseStrip, L"关闭", kClickable},
        {{16, 368, 106, 385}, L"checkButton", kAgreementId, 0, L"已阅读并同意", kClickable},
        {{111, 368, 163, 385}, L"protocol", kAgreementLinkId, 0, nullptr, kClickable},
        {{435, 360, 508, 384}, L"customInstall", kCustomInstallId, kPicCustomInstall, L"自定义安装", kClickable},
    };
};
