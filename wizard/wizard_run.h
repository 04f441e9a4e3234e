// The run description the wizard's pages fill: the install folder (the
// welcome page's, or the one typed or browsed on the options page), the
// welcome page's button choice, the options page's boxes and offers. The
// progress page hands it to the worker. Main thread, or the options page's
// thread while the welcome page is hidden: never two writers at once, and
// nothing writes it once the worker has started.
#pragma once

#include "engine/install_run.h"

// The build's defaults with the configured folder resolved (the welcome page
// may still replace it by an earlier installation's). Called once, on the
// main thread, before the first page.
void BeginWizardRun();

// The wizard's description; the build's defaults from BeginWizardRun on,
// until a page changes them.
InstallRun& WizardRun();

// Settles run.shortcuts from the user's choice, the starter's permission
// (shortcutsAllowed, 0 forbids) and the build switches: with both
// SilentByDefault and AskPostInstallOptions set, the post-install options
// dialog asks on the worker thread after the offers.
void SettleShortcuts(InstallRun& run, int shortcutsAllowed);
