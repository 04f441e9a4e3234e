#include "skin/labelled_edit.h"

namespace {

// The system edit box's own procedure; the same for every edit box.
WNDPROC g_editProc = nullptr;

}  // namespace

void LabelledEdit::Attach(HWND edit, const wchar_t* caption) {
    if (edit == nullptr) return;
    caption_ = caption;
    hwnd_ = edit;
    SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const LONG_PTR previous = SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowProc));
    InterlockedExchangePointer(reinterpret_cast<void**>(&g_editProc), reinterpret_cast<void*>(previous));
}

bool LabelledEdit::Describe(AccessibleFacts& facts) {
    facts.role = ROLE_SYSTEM_TEXT;
    facts.name = caption_;
    facts.focusable = true;
    // At most kValueUnits - 1 units and the terminator; the box holds far
    // fewer (its limit is set by the page).
    GetWindowTextW(hwnd_, facts.value, AccessibleFacts::kValueUnits);
    return true;
}

LRESULT CALLBACK LabelledEdit::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return RouteCreated(window, message, wParam, lParam, g_editProc);
}
