// The run description the wizard's pages fill: the welcome page's button
// choice, the options page's boxes and offers. The progress page hands it to
// the worker. Main thread, or the options page's thread while the welcome
// page is hidden: never two writers at once, and nothing writes it once the
// worker has started.
#pragma once

#include "engine/install_run.h"

// The wizard's description; the build's defaults until a page changes them.
InstallRun& WizardRun();

// Settles run.shortcuts from the user's choice, the starter's permission
// (shortcutsAllowed, 0 forbids) and the build switches: with both
// SilentByDefault and AskPostInstallOptions set, the post-install options
// dialog asks on the worker thread after the offers.
void SettleShortcuts(InstallRun& run, int shortcutsAllowed);
