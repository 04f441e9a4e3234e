// What one installation is to do, settled before the worker starts: the
// folder and the choices, by the wizard's pages from the user's input, or by
// the silent forms from their arguments. The worker gets its own copy and
// reads no other choice; the manifest holds the build's configuration only
// and nothing writes it.
#pragma once

#include <stdint.h>

#include "engine/install_dir.h"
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
    // The install folder, code page 936, zero-filled: stored by its source
    // (resolved from the manifest, an earlier installation, the command line,
    // typed or browsed) in its absolute "\" form. The worker makes the forms
    // its steps read from its own copy (engine/install_dir_win.h).
    DirBytes installDir;
    uint8_t runAtStartup;     // write the start-up Run value
    uint8_t createShortcuts;  // the user's choice; shortcuts says what the worker does
    ShortcutChoice shortcuts;
    // For AskAfterInstall: true makes the shortcuts. Null skips them.
    bool (*askShortcuts)();
    int32_t offerCount;                 // offers the options page showed
    int32_t offerSelected[kMaxOffers];  // per offer: accepted (non-zero) or declined (0)
};

// The build's defaults: no folder yet (empty: its source stores it), the
// manifest's RunAtStartup and CreateShortcuts, the offer choices the build
// sets, shortcuts made, no question.
InstallRun DefaultInstallRun();
