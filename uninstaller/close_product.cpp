#include "close_product.h"

#include <windows.h>

#include "engine/running_product.h"
#include "platform/win_handles.h"

namespace {

constexpr DWORD kCloseWaitMs = 5000;

}  // namespace

void CloseRunningProduct() {
    const HWND window = FindMarkedWindow(PRODUCT_WINDOW_MARK);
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
    if (IsWindow(window) && TerminateWindowOwner(window, kProductExeName) && process) {
        WaitForSingleObject(process.get(), kCloseWaitMs);
    }
}
