// The install worker: the whole installation in one fixed order, on a thread
// of its own. No step reports to the user and no step stops the sequence;
// InstallDone is set at the end in every case.
#pragma once

#include <windows.h>

// shortcutsAllowed: 0 suppresses the shortcut steps. Returns 0.
int InstallWorker(int shortcutsAllowed);

// Thread entry: the parameter carries shortcutsAllowed.
DWORD WINAPI InstallWorkerThread(void* shortcutsAllowed);

// Payload entry i is written to InstallDir + entry from resource "IKV" 5000+i,
// with its folders created first. A failure skips that one entry.
void ExtractPayload();
