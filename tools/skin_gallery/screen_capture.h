// Saving what the screen shows: a rectangle of the primary screen, read back
// from the screen's drawing context, as a 24-bit BMP file.
#pragma once

#include <windows.h>

#include <string>

// False when the pixels cannot be read or the file cannot be written.
bool CaptureScreenToBmp(const RECT& area, const std::wstring& path);

// Same, after blending the window area over what was captured at the same
// place before the window appeared, at `alpha` of 255: how a layered window
// of that opacity looks (the test display has no compositor to show it).
bool CaptureBlendedToBmp(const RECT& area, HBITMAP under, BYTE alpha, const std::wstring& path);

// The pixels of a screen rectangle in a new bitmap (null on failure).
HBITMAP CaptureScreen(const RECT& area);
