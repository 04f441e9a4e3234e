// Ending a running copy of the product before its files are removed: Windows
// keeps a running program's file, so it would otherwise stay behind.
#pragma once

// Asks the product's marked window to close (WM_CLOSE with wParam 1, as the
// installer does) and waits up to 5000 ms for its process; a product that is
// still running then is ended. A product still starting is given up to
// 10000 ms to show its window. Nothing happens when no marked window shows.
void CloseRunningProduct();
