// What one installation is to do beyond the folder, settled before the worker
// starts: by the wizard's pages from the user's choices, or by the silent
// forms from their arguments. The worker gets its own copy and reads no other
// choice. The folder itself stays in Manifest.InstallDir, which the folder
// operations rewrite in place.
#pragma once

#include <stdint.h>

#include "engine/install_manifest.h"

// Whether the worker makes the desktop, Quick Launch and taskbar shortcuts
// (and starts the icon program) after the offers.
enum class ShortcutChoice : uint8_t {
    Skip,
    Make,
    // Ask on the worker thread, after the offers, through InstallRun::askShortcuts.
    AskAfterInstall,
};

struct InstallRun {
    uint8_t runAtStartup;     // write the start-up Run value
    uint8_t createShortcuts;  // the user's choice; shortcuts says what the worker does
    ShortcutChoice shortcuts;
    // For AskAfterInstall: true makes the shortcuts. Null skips them.
    bool (*askShortcuts)();
    int32_t offerCount;                 // offers the options page showed
    int32_t offerSelected[kMaxOffers];  // per offer: accepted (non-zero) or declined (0)
};

// The build's defaults: the manifest's RunAtStartup and CreateShortcuts, the
// offer choices the build sets, shortcuts made, no question.
InstallRun DefaultInstallRun();
