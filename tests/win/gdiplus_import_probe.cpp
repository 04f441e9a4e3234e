// A program that imports gdiplus statically and whose application manifest
// (the installer's own) declares Windows 7: gdiplus is no KnownDLL there, so
// a gdiplus.dll beside it would be loaded first. The KnownDLLs import check
// must refuse it; the installer loads GDI+ at run time instead.
#include <windows.h>
// Before gdiplus.h: it needs PROPID, which WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>

#include <gdiplus.h>

int main() {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
