/*
 * Defines the two worker results; both start at their zero values.
 */
#include "engine/run_values.h"

std::atomic<bool> InstallDone{false};
InstallOutcome InstallResult;  // zero: FolderUnusable
