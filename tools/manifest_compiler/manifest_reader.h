// Reads a manifest TOML file into ManifestModel: checks its shape (known
// tables and keys, value types), converts every narrow text to code page 936
// and resolves each payload entry's source file. The rules about what a value
// may be (lengths, paths, existing sources) are checked by check_manifest.
#pragma once

#include <filesystem>

#include "tools/manifest_compiler/diagnostics.h"
#include "tools/manifest_compiler/manifest_model.h"

// Returns false when the file could not be read as a manifest at all; other
// problems are added to `diag` and reading goes on, so one run reports all.
bool read_manifest(const std::filesystem::path& manifest_file, const std::filesystem::path& built_dir,
                   ManifestModel& model, Diagnostics& diag);
