// Owners for GDI objects and drawing contexts: each gives its object back
// exactly once, when it goes out of scope.
#pragma once

#include <windows.h>

#include "platform/win_handles.h"

struct FontTraits {
    using Handle = HFONT;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteObject(h); }
};

struct BitmapTraits {
    using Handle = HBITMAP;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteObject(h); }
};

struct RegionTraits {
    using Handle = HRGN;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteObject(h); }
};

struct MemoryDcTraits {  // CreateCompatibleDC
    using Handle = HDC;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { DeleteDC(h); }
};

using FontHandle = UniqueHandle<FontTraits>;
using BitmapHandle = UniqueHandle<BitmapTraits>;
using RegionHandle = UniqueHandle<RegionTraits>;
using MemoryDc = UniqueHandle<MemoryDcTraits>;

// A window's drawing context from GetDC, released with ReleaseDC. A null
// window gives the screen's.
class WindowDc {
public:
    WindowDc() = default;
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDc() { reset(); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    HDC get() const { return dc_; }
    void reset() {
        if (dc_ != nullptr) ReleaseDC(window_, dc_);
        window_ = nullptr;
        dc_ = nullptr;
    }
    void reset(HWND window) {
        reset();
        window_ = window;
        dc_ = GetDC(window);
    }

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};

// BeginPaint for one WM_PAINT, EndPaint when the scope ends.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { BeginPaint(window, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

    HDC dc() const { return paint_.hdc; }

private:
    HWND window_;
    PAINTSTRUCT paint_ = {};
};

// An object selected into a context for one scope; the previous one goes
// back when the scope ends, so the object can then be deleted.
class SelectionScope {
public:
    SelectionScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectionScope() {
        if (previous_ != nullptr) SelectObject(dc_, previous_);
    }
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};
