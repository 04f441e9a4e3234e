// Picture decoding through GDI+ (gdiplus.dll, flat API): PNG, JPEG, BMP and
// whatever else GDI+ reads. GDI+ is started by the first decode, on whichever
// thread makes it, and stays started until the process ends.
#pragma once

#include <windows.h>
#include <objidl.h>

#include <cstdint>

// Called once the picture's size is known; answers where its pixels go:
// width * height * 4 bytes, rows top-down, bytes blue, green, red, alpha
// (straight alpha). Null refuses the picture.
using PixelAllocator = uint8_t* (*)(void* context, int width, int height);

struct DecodedInfo {
    int width = 0, height = 0;  // pixels
    // The picture carries per-pixel transparency: a PNG with an alpha channel
    // or a palette with transparent entries. Otherwise every alpha is 255.
    bool hasAlpha = false;
};

// Decodes the picture in `stream` into the buffer `allocate` hands out. False
// when the bytes are not a picture GDI+ reads or the buffer was refused; the
// buffer, if one was handed out, then holds no picture.
bool DecodePicture(IStream* stream, PixelAllocator allocate, void* context, DecodedInfo& info);
