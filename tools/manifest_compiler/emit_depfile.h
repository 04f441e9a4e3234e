// Writes a Makefile-style depfile so the build runs the compiler again when
// the manifest or any payload source changes: the generated source is the
// target, the manifest and every payload source its prerequisites.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/manifest_compiler/manifest_model.h"

// `extra`: more prerequisites (the wizard's pictures).
std::string emit_depfile(const std::filesystem::path& out_source, const ManifestModel& model,
                         const std::vector<std::filesystem::path>& extra = {});
