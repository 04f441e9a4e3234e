// The install worker: the whole installation in one fixed order, on a thread
// of its own. No step reports to the user and no step stops the sequence;
// InstallDone is set at the end in every case.
#pragma once

#include <windows.h>

#include "engine/held_walk.h"
#include "engine/install_run.h"

// Runs the whole installation on the calling thread with the choices of run.
// Returns 0.
int InstallWorker(const InstallRun& run);

// Starts InstallWorker on a thread of its own with a copy of run; once per
// process. Returns at once (after the whole installation when no thread
// could be made).
void StartInstallWorker(const InstallRun& run);

// An event the worker sets right after InstallDone, so a waiting thread can
// wake at once instead of at its next poll. Set before the worker starts; it
// must stay open for the life of the process.
void WakeOnInstallDone(HANDLE event);

// Payload entry i is written to installDir +
// entry from resource "IKV" 5000+i, with its folders created first. Every
// folder and file is reached from `top`, the held install folder, through
// handles (engine/held_walk.h): never through a link, nor through a name
// another program swapped meanwhile. A failure skips that one entry and is
// logged; the entries written are recorded (engine/trusted_files.h).
// `existing` says what becomes of a product item already there (Afresh in a
// folder that is not ours). Answers the error of the last failure,
// ERROR_SUCCESS when every entry was written; after a failure InstallResult
// is PayloadIncomplete.
DWORD ExtractPayload(const SlashInstallDir& installDir, HANDLE top, HeldFolders::Existing existing);
