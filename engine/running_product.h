// Facts about a running copy of the product: its marked windows, its
// process, and the free space of a drive. The questions to the user that go
// with them belong to the wizard (wizard/running_product_questions.h).
//
// A window is marked with a name when the window property of that name, read
// from the window, equals the window's own handle.
#pragma once

#include <windows.h>

#include <cstdint>

inline constexpr wchar_t PRODUCT_WINDOW_MARK[] = L"{625922BE-A44B-40a8-B944-805C674807A5}";
inline constexpr wchar_t PRODUCT_CHILD_WINDOW_MARK[] = L"{FEB89833-9EB9-4240-9647-A0FA64524977}";

bool IsMarkedWindow(HWND window, const wchar_t* markName);

// The first top-level window, in the order Windows lists them, marked with
// markName; null when there is none.
HWND FindMarkedWindow(const wchar_t* markName);

// The first descendant of the top-level window marked with outerMark that is
// marked with innerMark; null when either is missing.
HWND FindMarkedChildWindow(const wchar_t* outerMark, const wchar_t* innerMark);

// The first process after the snapshot's first entry whose executable file
// name equals exeName exactly (letter case counts); 0 when none or when the
// snapshot cannot be taken.
DWORD ProcessIdByExeName(const wchar_t* exeName);

// Ends the process that owns `window` with exit code 0, without waiting,
// when that process's executable file name is exactly exeName. A process of
// another name, or one found only by its name, is never ended: a program
// elsewhere on the machine that happens to be called like the product is
// not the product's window's owner. False when nothing was ended.
bool TerminateWindowOwner(HWND window, const wchar_t* exeName);

// Megabytes (2^20 bytes) available to the calling user on the drive named by
// the first two units of `path` (for example "C:"); 0 when Windows cannot
// tell.
float FreeDiskMegabytes(const wchar_t* path);
