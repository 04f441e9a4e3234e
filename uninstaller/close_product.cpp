#include "uninstaller/close_product.h"

#include <windows.h>

#include "engine/install_manifest.h"
#include "engine/running_product.h"
#include "platform/win_handles.h"

namespace {

constexpr DWORD kCloseWaitMs = 5000;
constexpr DWORD kWindowWaitMs = 10000;
constexpr DWORD kPollMs = 100;

// The product's marked window. A product program that is still starting (the
// installer starts it without waiting, and an uninstall may follow at once)
// has no window yet: while a process of its name runs, its window is waited
// for up to kWindowWaitMs.
HWND ProductWindow() {
    HWND window = FindMarkedWindow(PRODUCT_WINDOW_MARK);
    for (DWORD waited = 0; window == nullptr && waited < kWindowWaitMs && ProcessIdByExeName(Product.Program) != 0;
         waited += kPollMs) {
        Sleep(kPollMs);
        window = FindMarkedWindow(PRODUCT_WINDOW_MARK);
    }
    return window;
}

}  // namespace

void CloseRunningProduct() {
    const HWND window = ProductWindow();
    if (window == nullptr) return;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, processId));

    PostMessageW(window, WM_CLOSE, 1, 0);
    const HWND child = FindMarkedChildWindow(PRODUCT_WINDOW_MARK, PRODUCT_CHILD_WINDOW_MARK);
    if (child != nullptr) PostMessageW(child, WM_CLOSE, 1, 0);
    if (process && WaitForSingleObject(process.get(), kCloseWaitMs) == WAIT_OBJECT_0) return;
    // Only the owner of the marked window, and only when it is the product's
    // program by name: never a stranger that happens to share the name.
    if (IsWindow(window) && TerminateWindowOwner(window, Product.Program) && process) {
        WaitForSingleObject(process.get(), kCloseWaitMs);
    }
}
