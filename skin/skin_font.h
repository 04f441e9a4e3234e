// The skin's fonts: made for one drawing step and deleted right after it.
#pragma once

#include <windows.h>

#include "platform/gdi_handles.h"

inline constexpr wchar_t kFaceYaHei[] = L"微软雅黑";
inline constexpr wchar_t kFaceSimSun[] = L"宋体";

// CreateFontW with character height `pixels` (passed as -pixels: the height
// without internal leading), width 0, no italic, underline or strike-out,
// character set 0 and the default precision, quality, pitch and family.
// weight 0 is the default weight.
FontHandle CreateSkinFont(int pixels, const wchar_t* face, int weight = 0);
