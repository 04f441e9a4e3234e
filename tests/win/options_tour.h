// The options page's part of the demo's wizard tour (wizard_tour.cpp): the
// page with the offers of the offers build, each of its notices, and the
// post-install options dialog of the build with both switches set.
#pragma once

#include <windows.h>

#include <functional>

// shot(window, name) saves a screenshot around `window`.
void TourOptionsPage(const std::function<void(HWND, const wchar_t*)>& shot);
