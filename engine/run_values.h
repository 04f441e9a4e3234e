// Values shared by the entry point, the pages and the install worker. Every
// option is written before the worker starts; InstallDone is the only value
// that crosses threads while it runs.
#pragma once

#include <atomic>

// Set once by the worker as its last action (release); read by whoever waits
// for it (acquire).
extern std::atomic<bool> InstallDone;

// What the worker achieved: FolderUnusable until it holds the install folder
// (and so for a folder refused before it starts). Written before InstallDone
// is set: read it only after InstallDone has been seen set.
enum class InstallOutcome : unsigned char {
    FolderUnusable,     // the install folder was refused, or could not be made or held: nothing written
    Installed,          // the payload is written whole and every later step has run
    PayloadIncomplete,  // a payload entry could not be written (the install log names it)
};
extern InstallOutcome InstallResult;
