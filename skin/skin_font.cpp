/*
 * Wraps CreateFontW so that each skin font is owned by a FontHandle.
 */
#include "skin/skin_font.h"

FontHandle CreateSkinFont(int pixels, const wchar_t* face, int weight) {
    return FontHandle(CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face));
}
