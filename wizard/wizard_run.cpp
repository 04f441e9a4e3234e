/*
 * Builds the wizard's starting run from build defaults plus the resolved configured folder, and
 * settles how shortcuts are handled.
 */
#include "wizard/wizard_run.h"

#include "engine/install_dir_win.h"
#include "wizard/setup_dialog.h"

InstallRun FirstWizardRun() {
    InstallRun run = DefaultInstallRun();
    ResolveInstallDir(Manifest.InstallDir, run.installDir);
    return run;
}

void SettleShortcuts(InstallRun& run, int shortcutsAllowed) {
    if (Offers.SilentByDefault != 0 && Offers.AskPostInstallOptions != 0) {
        run.shortcuts = ShortcutChoice::AskAfterInstall;
        run.askShortcuts = AskPostInstallShortcuts;
    } else {
        // Shortcuts are made only when the user chose them and the starter allows them; either
        // flag being 0 skips them.
        run.shortcuts = run.createShortcuts != 0 && shortcutsAllowed != 0 ? ShortcutChoice::Make : ShortcutChoice::Skip;
    }
}
