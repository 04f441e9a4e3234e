#include "wizard_run.h"

namespace {

InstallRun wizardRun = DefaultInstallRun();

}  // namespace

InstallRun& WizardRun() { return wizardRun; }

void SettleShortcuts(InstallRun& run, int shortcutsAllowed) {
    if (Offers.SilentByDefault != 0 && Offers.AskPostInstallOptions != 0) {
        // The post-install options dialog comes with the options page's
        // build; until it is set here such a build makes no shortcuts.
        run.shortcuts = ShortcutChoice::AskAfterInstall;
        run.askShortcuts = nullptr;
    } else {
        run.shortcuts = run.createShortcuts != 0 && shortcutsAllowed != 0 ? ShortcutChoice::Make : ShortcutChoice::Skip;
    }
}
