// The rules a manifest's values must meet so that the installer can hold and
// use them: every text fits its field in code page 936 bytes, paths stay
// inside the install folder, payload sources exist, offers are contiguous.
#pragma once

#include "tools/manifest_compiler/diagnostics.h"
#include "tools/manifest_compiler/manifest_model.h"

void check_manifest(const ManifestModel& model, Diagnostics& diag);
