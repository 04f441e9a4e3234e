/*
 * Creates the sample product's main window and one child window, each marked with a window
 * property holding its own handle, and handles their messages. create_product_windows first stores
 * this session's journal-mark message number in g_journalMarkMessage, then registers both classes,
 * creates the windows and marks the child before the main window. A WM_CLOSE to the main window is
 * journaled and only starts a grace timer; the first tick of that timer destroys the window, which
 * removes its mark and posts the quit message. The child journals its close requests but never
 * closes by itself; it goes when its parent is destroyed.
 */
#include "product/samples/kavrin_windows.h"

#include "product/samples/sample_journal.h"
#include "product/samples/sample_text.h"

namespace {

constexpr UINT_PTR kCloseTimer = 1;

// kJournalMarkMessage's number in this session, registered with the windows.
UINT g_journalMarkMessage = 0;

// Journals a close request as "<prefix>WM_CLOSE wParam=<n>".
void journal_close_request(const wchar_t* prefix, WPARAM wparam) {
    WideText text;
    if (append_text(text, prefix) && append_text(text, L"WM_CLOSE wParam=") &&
        append_decimal(text, static_cast<unsigned long long>(wparam))) {
        append_journal_line(text.data);
    }
    free_text(text);
}

LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The non-zero test matters: if registration failed the number is 0, which is WM_NULL, and
    // such messages must not be journaled as marks.
    if (message == g_journalMarkMessage && g_journalMarkMessage != 0) {
        WideText text;
        if (append_text(text, L"mark ") && append_decimal(text, static_cast<unsigned long long>(lparam))) {
            append_journal_line(text.data);
        }
        free_text(text);
        return 0;
    }
    switch (message) {
        case WM_CLOSE:
            // Journaled for every request; a second one restarts the grace time.
            journal_close_request(L"", wparam);
            SetTimer(window, kCloseTimer, kCloseGraceMs, nullptr);
            return 0;
        case WM_TIMER:
            // Timers with any other id fall through to DefWindowProcW.
            if (wparam != kCloseTimer) break;
            // SetTimer repeats every kCloseGraceMs; killing it on the first tick makes the
            // destruction happen once.
            KillTimer(window, kCloseTimer);
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            RemovePropW(window, kProductWindowMark);
            // Only the main window ends the message loop; the child's WM_DESTROY below posts no
            // quit message.
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK child_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CLOSE:
            // The child does not close on its own; it goes with the main window.
            journal_close_request(L"child ", wparam);
            return 0;
        case WM_DESTROY:
            RemovePropW(window, kProductChildWindowMark);
            return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

bool register_class(HINSTANCE instance, const wchar_t* name, WNDPROC proc, int background) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = proc;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground =
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));  // a system colour index + 1
    window_class.lpszClassName = name;
    return RegisterClassExW(&window_class) != 0;
}

}  // namespace

HWND create_product_windows(HINSTANCE instance) {
    // Done before any window exists, so no mark message can arrive while the number is still 0;
    // the same name gives the same number in every process of the session, which lets tests post
    // it.
    g_journalMarkMessage = RegisterWindowMessageW(kJournalMarkMessage);
    if (!register_class(instance, kMainWindowClass, main_window_proc, COLOR_WINDOW) ||
        !register_class(instance, kChildWindowClass, child_window_proc, COLOR_BTNFACE)) {
        return nullptr;
    }
    HWND main_window = CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                       CW_USEDEFAULT, 480, 320, nullptr, nullptr, instance, nullptr);
    if (!main_window) return nullptr;
    HWND child_window = CreateWindowExW(0, kChildWindowClass, L"", WS_CHILD | WS_VISIBLE, 20, 20, 200, 100, main_window,
                                        nullptr, instance, nullptr);
    if (!child_window) {
        // The main window's WM_DESTROY runs here as well, so a quit message is posted before null
        // is returned.
        DestroyWindow(main_window);
        return nullptr;
    }
    // The child is marked first: whoever finds the main window's mark can
    // then also find the child's.
    if (!SetPropW(child_window, kProductChildWindowMark, child_window) ||
        !SetPropW(main_window, kProductWindowMark, main_window)) {
        DestroyWindow(main_window);
        return nullptr;
    }
    ShowWindow(main_window, SW_SHOWNORMAL);
    UpdateWindow(main_window);
    return main_window;
}
