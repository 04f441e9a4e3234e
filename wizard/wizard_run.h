// The run description of the wizard (engine/install_run.h) before its pages
// fill it: the build's defaults and the configured folder. The wizard's flow
// (wizard/wizard_flow.h) keeps the committed run; each page fills a copy of
// its own and hands it back with its step.
#pragma once

#include "engine/install_run.h"

// The build's defaults with the configured folder resolved (the welcome page
// may still replace it by an earlier installation's).
InstallRun FirstWizardRun();

// Settles run.shortcuts from the user's choice, the starter's permission
// (shortcutsAllowed, 0 forbids) and the build switches: with both
// SilentByDefault and AskPostInstallOptions set, the post-install options
// dialog asks on the worker thread after the offers.
void SettleShortcuts(InstallRun& run, int shortcutsAllowed);
