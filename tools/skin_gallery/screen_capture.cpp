/*
 * Copies a screen rectangle into a new bitmap with BitBlt from the screen's context, optionally
 * alpha-blends it over an earlier capture, and writes the result as an uncompressed 24-bit BMP
 * through GetDIBits. CaptureScreen gives the caller a bitmap to own. Both save functions wrap
 * their capture in BitmapHandle. CaptureBlendedToBmp draws into the caller's `under` bitmap,
 * changing it, and writes that.
 */
#include "tools/skin_gallery/screen_capture.h"

#include <cstdio>
#include <vector>

#include "platform/gdi_handles.h"

namespace {

bool WriteBmp(HDC dc, HBITMAP bitmap, int width, int height, const std::wstring& path) {
    BITMAPINFOHEADER header = {};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // bottom-up rows, as BMP files store them
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // For example, width 401 gives 1203 bytes, rounded up to 1204.
    const int stride = (width * 3 + 3) & ~3;  // bytes, rows padded to 4
    std::vector<BYTE> pixels(size_t(stride) * height);
    // GetDIBits converts to the 24-bit layout asked for in `header` and must deliver every row,
    // otherwise nothing is written.
    if (GetDIBits(dc, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) !=
        height) {
        return false;
    }
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // 14 + 40 = 54: the pixels follow the two headers directly, with no colour table at 24 bits.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = DWORD(file.bfOffBits + pixels.size());
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (out == nullptr) return false;
    const bool ok = fwrite(&file, sizeof file, 1, out) == 1 && fwrite(&header, sizeof header, 1, out) == 1 &&
                    fwrite(pixels.data(), pixels.size(), 1, out) == 1;
    // fclose is checked as well, since buffered bytes are only flushed when the file closes.
    return fclose(out) == 0 && ok;
}

}  // namespace

HBITMAP CaptureScreen(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    WindowDc screen(nullptr);
    MemoryDc memory(CreateCompatibleDC(screen.get()));
    HBITMAP bitmap = CreateCompatibleBitmap(screen.get(), width, height);
    if (bitmap == nullptr) return nullptr;
    // The selection is undone when this function returns, so the returned bitmap is no longer
    // selected into a context when GetDIBits or a later selection uses it.
    SelectionScope selection(memory.get(), bitmap);
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
    return bitmap;
}

bool CaptureScreenToBmp(const RECT& area, const std::wstring& path) {
    BitmapHandle bitmap(CaptureScreen(area));
    if (!bitmap) return false;
    WindowDc screen(nullptr);
    return WriteBmp(screen.get(), bitmap.get(), area.right - area.left, area.bottom - area.top, path);
}

bool CaptureBlendedToBmp(const RECT& area, HBITMAP under, BYTE alpha, const std::wstring& path) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    BitmapHandle window(CaptureScreen(area));
    // This capture is taken now, with the window showing; `under` was captured before it appeared.
    if (!window || under == nullptr) return false;
    WindowDc screen(nullptr);
    MemoryDc target(CreateCompatibleDC(screen.get())), source(CreateCompatibleDC(screen.get()));
    {
        SelectionScope onTarget(target.get(), under);
        SelectionScope fromSource(source.get(), window.get());
        // A constant source alpha with no per-pixel alpha. With alpha 153, each channel becomes
        // window × 153/255 + under × 102/255, which is 60% window.
        const BLENDFUNCTION blend = {AC_SRC_OVER, 0, alpha, 0};
        GdiAlphaBlend(target.get(), 0, 0, width, height, source.get(), 0, 0, width, height, blend);
    }
    return WriteBmp(screen.get(), under, width, height, path);
}
