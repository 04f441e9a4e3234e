#include "wizard/wizard_run.h"

#include "engine/install_dir_win.h"
#include "wizard/setup_dialog.h"

namespace {

// Zero-filled until BeginWizardRun: filled at run time, not by a dynamic
// initialiser that would read the manifest of another file.
InstallRun wizardRun;

}  // namespace

void BeginWizardRun() {
    wizardRun = DefaultInstallRun();
    ResolveInstallDir(Manifest.InstallDir, wizardRun.installDir);
}

InstallRun& WizardRun() { return wizardRun; }

void SettleShortcuts(InstallRun& run, int shortcutsAllowed) {
    if (Offers.SilentByDefault != 0 && Offers.AskPostInstallOptions != 0) {
        run.shortcuts = ShortcutChoice::AskAfterInstall;
        run.askShortcuts = AskPostInstallShortcuts;
    } else {
        run.shortcuts = run.createShortcuts != 0 && shortcutsAllowed != 0 ? ShortcutChoice::Make : ShortcutChoice::Skip;
    }
}
