/*
 * Pure rules for the welcome page's layout choice, its size and the position a returning page
 * hands it.
 */
#include "wizard/welcome_rules.h"

namespace {

bool NonEmpty(const char16_t* text) { return text != nullptr && text[0] != 0; }

}  // namespace

// Both texts must be non-empty; a URL with an empty aux still gives Full.
WelcomeLayout ChooseWelcomeLayout(const char16_t* protocolPageUrl, const char16_t* protocolPageAux) {
    return NonEmpty(protocolPageUrl) && NonEmpty(protocolPageAux) ? WelcomeLayout::Gated : WelcomeLayout::Full;
}

PageSize WelcomePageSize(WelcomeLayout layout) {
    return layout == WelcomeLayout::Gated ? PageSize{450, 300} : PageSize{550, 400};
}

intptr_t PackShowPosition(int x, int y) {
    // For example, x = -10 packs as 0xFFF6 in the high half and y = 20 as 0x0014 in the low half.
    const uint32_t packed = (static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16) | static_cast<uint16_t>(y);
    return static_cast<intptr_t>(static_cast<int32_t>(packed));
}

ScreenPosition UnpackShowPosition(intptr_t lParam) {
    const uint32_t packed = static_cast<uint32_t>(lParam);
    // The int16_t casts turn 0xFFF6 back into -10.
    return {static_cast<int16_t>(packed >> 16), static_cast<int16_t>(packed & 0xFFFF)};
}
