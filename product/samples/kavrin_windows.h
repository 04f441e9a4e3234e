// The windows of the sample kavrin.exe. Like the real product's, its main
// window and one of its children are marked so that the installer can find a
// running copy: each carries a window property whose value is the window's
// own handle.
#pragma once

#include <windows.h>

constexpr wchar_t kProductWindowMark[] = L"{625922BE-A44B-40a8-B944-805C674807A5}";
constexpr wchar_t kProductChildWindowMark[] = L"{FEB89833-9EB9-4240-9647-A0FA64524977}";

constexpr wchar_t kMainWindowClass[] = L"KavrinSampleMain";
constexpr wchar_t kChildWindowClass[] = L"KavrinSampleChild";
constexpr wchar_t kMainWindowTitle[] = L"kavrin sample";

// How long the main window stays after its WM_CLOSE, in milliseconds. The
// installer posts its close request to the main window and then looks up the
// marked child to post it one too; closing at once would race that look-up.
constexpr UINT kCloseGraceMs = 500;

// A message of the tests' (RegisterWindowMessageW of this name): posted to
// the main window, it is journalled as "mark <lParam>". Posted messages of a
// thread come in the order they were posted, so once a mark is journalled
// every close request posted before it has been journalled too: a test sees
// that none came without waiting for a fixed time.
constexpr wchar_t kJournalMarkMessage[] = L"kavrin-sample-journal-mark";

// Registers both classes, creates the marked main window with its marked
// child and shows it normally. Null on failure.
HWND create_product_windows(HINSTANCE instance);
