// What the installation hands over to the product: the sales id, the
// optional offers, the icon program, and finally the product itself.
//
// installDir: the worker's folder in its final form (FinalInstallDir),
// unless said.
#pragma once

#include <windows.h>

#include "engine/held_walk.h"

#include "engine/install_dir.h"

// Encodes the sales id of the installer's file name with the product's
// library (installDir\qz.dll, "kavrin_encode") into config\subSalesID.txt of
// the install folder, held open by `top`: the folder and the file are
// reached through handles inside it (engine/held_walk.h), so a link as
// "config" or as the file, or a hard link as the file, takes nothing
// elsewhere; `existing` as for the payload (Afresh in a folder that is not
// ours). 1 when the file was written, else 0.
int WriteSalesId(const FinalInstallDir& installDir, HANDLE top, HeldFolders::Existing existing);

struct InstallRun;

// Runs the offers run accepted (waiting 1000 ms each) and reports the ones it
// declined.
void RunOfferSteps(const FinalInstallDir& installDir, const InstallRun& run);

// Starts the icon program (VAVavod64.exe on 64-bit Windows, else VAVavod.exe)
// with "-install_kavrin_icon_animation" and the shortcut name, waiting at
// most 3000 ms.
void LaunchIconAnimation(const FinalInstallDir& installDir);

// Starts the product's program (ProductIdentity::Program) in the folder the
// worker installed the run's folder runDir into (InstallRun::installDir, as
// the worker got it), with no arguments, a new console, a normally shown
// window and the installer's own working folder. Does not wait.
void LaunchInstalledProgram(const DirBytes& runDir);

// Whether this installer runs on 64-bit Windows.
bool IsWindows64();
