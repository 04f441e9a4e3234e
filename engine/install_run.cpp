/*
 * Fills a run's defaults from the manifest's flags and the build's offer selections.
 */
#include "engine/install_run.h"

InstallRun DefaultInstallRun() {
    InstallRun run = {};
    run.runAtStartup = Manifest.RunAtStartup;
    run.createShortcuts = Manifest.CreateShortcuts;
    // Non-zero CreateShortcuts means Make; zero means Skip.
    run.shortcuts = Manifest.CreateShortcuts != 0 ? ShortcutChoice::Make : ShortcutChoice::Skip;
    run.offerCount = Offers.OfferCount;
    for (int i = 0; i < kMaxOffers; ++i) run.offerSelected[i] = Offers.OfferSelected[i];
    return run;
}
