// The welcome page's decisions that need no window: its layout, the disk
// space it asks for, where the custom-install button stands, and the
// position a page coming back hands it. Portable.
#pragma once

#include <cstdint>

// The full layout shows the page's controls; the gated one only the
// agreement viewer until it reports success. Gated when both texts are
// non-empty (null counts as empty).
enum class WelcomeLayout { Full, Gated };
WelcomeLayout ChooseWelcomeLayout(const char16_t* protocolPageUrl, const char16_t* protocolPageAux);

struct PageSize {
    int width, height;  // pixels
};
PageSize WelcomePageSize(WelcomeLayout layout);  // 550 x 400 or 450 x 300

// The pages refuse a folder on a drive with less than 22.0 megabytes free
// (their notice names 20M); exactly 22.0 passes.
constexpr float kRequiredFreeMegabytes = 22.0f;
constexpr bool EnoughFreeSpace(float megabytes) { return megabytes >= kRequiredFreeMegabytes; }

// Left edge of the custom-install button, just right of the folder text of
// width `displayPathWidth` pixels (the division truncates).
constexpr int CustomInstallButtonX(int displayPathWidth) { return displayPathWidth / 2 + 244; }
constexpr int kCustomInstallButtonY = 280;
constexpr int kCustomInstallButtonWidth = 73;
constexpr int kCustomInstallButtonHeight = 24;

// wParam of a posted WM_SHOWWINDOW that brings the welcome page back at the
// screen position packed in lParam.
constexpr uintptr_t SHOW_AT_POSITION = 50000;

struct ScreenPosition {
    int x, y;
};
// x in the high 16 bits, y in the low 16 bits, each a signed 16-bit value:
// a page on a monitor left of or above the primary one has negative
// coordinates, which must come back negative, not as 65,000-odd pixels.
intptr_t PackShowPosition(int x, int y);
ScreenPosition UnpackShowPosition(intptr_t lParam);
