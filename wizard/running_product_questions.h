// The wizard's questions about a running copy of the product (the facts come
// from engine/running_product.h). Each answers true when the caller must
// stop: the product is running and the user chose not to close it.
#pragma once

// The welcome page, at its start and before the express install: asks, then
// posts WM_CLOSE with wParam 1 to the product's marked window and to its
// marked child, without waiting. On a refusal reports the cancel event and
// sends -100 to the progress subscribers.
bool AskToCloseRunningProduct();

// The options page, before it installs: asks, then ends the process that
// owns the product's marked window (only when it is "kavrin.exe"). On a
// refusal sends -100 to the progress subscribers.
bool AskToTerminateRunningProduct();
