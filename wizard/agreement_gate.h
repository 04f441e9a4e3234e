// How the welcome page reaches the agreement viewer. The viewer (and the web
// browser host under it) is part of a build only when the build's manifest
// sets both protocol page values: the manifest data names
// CreateAgreementViewer in AgreementGate then, and null otherwise, so an
// installer that never gates its welcome page carries none of the viewer's
// code (cmake/agreement_gate.cmake writes that definition from the compiled
// manifest).
#pragma once

#include <windows.h>

// Posted by the viewer to the welcome page: the agreement page approved the
// installation (switch to the full layout); the user confirmed cancelling
// (end the process at once).
constexpr UINT MSG_VERIFIED = 4001;
constexpr UINT MSG_QUIT_NOW = 4002;

// Creates the build's one agreement viewer as a hidden child of the welcome
// page `page`; its window, or null when it could not be made.
using AgreementViewerFactory = HWND (*)(HWND page);
HWND CreateAgreementViewer(HWND page);

// CreateAgreementViewer, or null in a build whose manifest never gates.
extern const AgreementViewerFactory AgreementGate;
