/*
 * Holds the helpers shared by the wizard's page windows. They centre a window over its owner or
 * the work area, set the page icons, drag by the background, end the process, set tab order
 * through z-order, open the focus and describe a page for accessibility.
 */
#include "wizard/page_window.h"

void PlaceCentred(HWND window, int width, int height) {
    RECT area = {};
    const HWND owner = GetWindow(window, GW_OWNER);
    // Without an owner, or when its rectangle cannot be read, the window is centred in the work
    // area. For example, a work area 1920 wide and a width of 550 give x = 685.
    if (owner == nullptr || !GetWindowRect(owner, &area)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    // The size is set first without repainting. The second call then moves the window without
    // touching its size, z-order or activation.
    MoveWindow(window, 0, 0, width, height, FALSE);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SetPageIcons(HWND window) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // static: a local table would be copied from a writable copy of itself
    // at every call, and that copy alone gives the file a .data section.
    static constexpr struct {
        WPARAM kind;
        int width, height;
    } icons[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    for (const auto& icon : icons) {
        // With LR_SHARED the system owns the icon, so it is never destroyed here, and repeated
        // loads return the same handle.
        const HANDLE loaded = LoadImageW(instance, MAKEINTRESOURCEW(KAVRIN_ICON_INSTALLER), IMAGE_ICON,
                                         GetSystemMetrics(icon.width), GetSystemMetrics(icon.height), LR_SHARED);
        SendMessageW(window, WM_SETICON, icon.kind, reinterpret_cast<LPARAM>(loaded));
    }
}

// Posting a caption press makes a press on the background drag the window like a title bar.
void DragByBackground(HWND window, LPARAM lParam) { PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, lParam); }

void EndWizardProcess(UINT status) { ExitProcess(status); }

void OrderTabStops(const HWND* controls, int count) {
    HWND after = nullptr;
    for (int i = 0; i < count; ++i) {
        if (controls[i] == nullptr) continue;
        // Each control goes just after the previous non-null one in z-order, which is the dialog's
        // tab order. Null entries are skipped, and the first control keeps its place.
        if (after != nullptr)
            SetWindowPos(controls[i], after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        after = controls[i];
    }
}

BOOL OpenPageFocus(HWND page, HWND main) {
    // Focus rectangles start hidden until the keyboard is used.
    SendMessageW(page, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    if (main == nullptr) return TRUE;
    FocusPageControl(page, main);
    // FALSE, as a WM_INITDIALOG result, keeps the dialog manager from overriding the focus set
    // here. TRUE lets it choose the focus.
    return FALSE;
}

void FocusPageControl(HWND page, HWND control) {
    // lParam TRUE makes wParam the control's handle, and the dialog updates its default button as
    // focus moves.
    SendMessageW(page, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

bool DescribePage(AccessibleFacts& facts, const wchar_t* name, const wchar_t* value) {
    facts.role = ROLE_SYSTEM_DIALOG;
    facts.name = name;
    // A null value copies nothing. The copy stops one unit short of kValueUnits.
    for (int i = 0; value != nullptr && value[i] != 0 && i + 1 < AccessibleFacts::kValueUnits; ++i)
        facts.value[i] = value[i];
    return true;
}
