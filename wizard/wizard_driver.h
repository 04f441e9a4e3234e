// The wizard run: what the entry point does when no silent form applies.
#pragma once

// Single-threaded COM, the bar classes of the common controls, then the
// wizard driver: the default folder, the single-instance mutex "OnlyOneRUR"
// (a second wizard shows a notice and ends), the start event, the welcome
// page marked with MAIN_WINDOW_MARK and shown with the process's show
// command, and the message loop. Answers the driver's result (0, or the quit
// message's wParam); the pages normally end the process before it returns.
int RunWizard();
