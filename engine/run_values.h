// Values shared by the entry point, the pages and the install worker. Every
// option is written before the worker starts; InstallDone is the only value
// that crosses threads while it runs.
#pragma once

#include <atomic>

// Set once by the worker as its last action (release); read by whoever waits
// for it (acquire).
extern std::atomic<bool> InstallDone;
