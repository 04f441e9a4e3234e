#include "wizard/wizard_run.h"

#include "wizard/setup_dlg.h"

namespace {

InstallRun wizardRun = DefaultInstallRun();

}  // namespace

InstallRun& WizardRun() { return wizardRun; }

void SettleShortcuts(InstallRun& run, int shortcutsAllowed) {
    if (Offers.SilentByDefault != 0 && Offers.AskPostInstallOptions != 0) {
        run.shortcuts = ShortcutChoice::AskAfterInstall;
        run.askShortcuts = AskPostInstallShortcuts;
    } else {
        run.shortcuts = run.createShortcuts != 0 && shortcutsAllowed != 0 ? ShortcutChoice::Make : ShortcutChoice::Skip;
    }
}
