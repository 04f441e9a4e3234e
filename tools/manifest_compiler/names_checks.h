// Checks of the names the product is installed, started and registered under
// ([names]) and of the wizard's texts that name it ([wizard]).
#pragma once

#include "tools/manifest_compiler/diagnostics.h"
#include "tools/manifest_compiler/manifest_model.h"

void check_names(const ManifestModel& model, Diagnostics& diag);
