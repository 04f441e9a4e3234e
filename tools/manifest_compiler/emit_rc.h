// Writes payload.rc: payload entry i becomes the resource of type "IKV" with
// id 5000 + i, read from its source file; entries without content get no
// resource (the installer then creates an empty file).
#pragma once

#include <string>

#include "manifest_model.h"

std::string emit_rc(const ManifestModel& model);
