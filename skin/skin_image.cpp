/*
 * Turns picture resources into 32-bit top-down DIB sections. LoadSkinImage first tries a
 * prefetched copy. DecodeSkinImage copies the resource bytes into a movable global block and wraps
 * the block in a stream. The GDI+ decoder then writes into a DIB that AllocateDib creates through
 * AllocateSkinImage.
 */
#include "skin/skin_image.h"

#include <cstring>

#include "platform/com_ptr.h"
#include "platform/gdiplus_decoder.h"
#include "skin/picture_prefetch.h"
#include "skin/pixel_blend.h"

namespace {

// The DIB section that receives the decoded pixels.
uint8_t* AllocateDib(void* context, int width, int height) {
    return AllocateSkinImage(*static_cast<SkinImage*>(context), width, height);
}

// A movable global memory block, freed when the scope ends.
class GlobalBlock {
public:
    // The block is zeroed on allocation, and a failed allocation leaves a null handle that get()
    // reports.
    explicit GlobalBlock(SIZE_T bytes) : block_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {}
    ~GlobalBlock() {
        if (block_ != nullptr) GlobalFree(block_);
    }
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL get() const { return block_; }

private:
    HGLOBAL block_;
};

}  // namespace

void SkinImage::Free() {
    dib.reset();
    pixels = nullptr;
    width = height = 0;
    hasAlpha = false;
}

uint8_t* AllocateSkinImage(SkinImage& image, int width, int height) {
    image.Free();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes row 0 the top row.
    info.bmiHeader.biHeight = -height;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    image.dib.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!image.dib) return nullptr;
    image.pixels = static_cast<uint8_t*>(bits);
    image.width = width;
    image.height = height;
    return image.pixels;
}

bool LoadSkinImage(SkinImage* image, int id, const wchar_t* typeName) {
    // This compares pointers, so only the kSkinResourceType array itself looks for a prefetched
    // copy. Another L"PNG" string always decodes.
    if (image != nullptr && typeName == kSkinResourceType && CopyPrefetchedPicture(id, *image)) return true;
    return DecodeSkinImage(image, id, typeName);
}

bool DecodeSkinImage(SkinImage* image, int id, const wchar_t* typeName) {
    if (image == nullptr) return false;
    // The image is freed first, so every failure below leaves it empty.
    image->Free();
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(id), typeName);
    if (resource == nullptr) return false;
    HGLOBAL loaded = LoadResource(nullptr, resource);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(nullptr, resource);
    if (bytes == nullptr) return false;

    // GDI+ reads from a stream; the resource is copied into a global block
    // that the stream wraps (and does not free: the block's owner does).
    GlobalBlock block(size);
    void* copy = block.get() != nullptr ? GlobalLock(block.get()) : nullptr;
    if (copy == nullptr) return false;
    memcpy(copy, bytes, size);
    GlobalUnlock(block.get());

    // The stream is declared after the block, so it is released before GlobalBlock frees the
    // memory.
    ComPtr<IStream> stream;
    DecodedInfo info;
    // FALSE: the stream does not free the block.
    if (FAILED(CreateStreamOnHGlobal(block.get(), FALSE, reinterpret_cast<IStream**>(stream.receive()))) ||
        !DecodePicture(stream.get(), AllocateDib, image, info)) {
        image->Free();
        return false;
    }
    // The decoder's reported size and alpha replace what AllocateSkinImage set.
    image->width = info.width;
    image->height = info.height;
    image->hasAlpha = info.hasAlpha;
    return true;
}

void PremultiplyAlpha(SkinImage& image, bool guardWhite) {
    if (image.empty()) return;
    GdiFlush();  // GDI may still be writing the DIB section
    // The size_t product keeps width times height from overflowing int.
    PremultiplyPixels(image.pixels, size_t(image.width) * size_t(image.height), guardWhite);
}
