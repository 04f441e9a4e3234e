// Writes payload.rc: payload entry i becomes the resource of type "IKV" with
// id 5000 + i, read from its source file; entries without content get no
// resource (the installer then creates an empty file). With zlib compression
// the resource is read from the entry's deflated copy instead (see
// deflated_payload).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/manifest_compiler/manifest_model.h"
#include "tools/manifest_compiler/output_files.h"

// `deflated_dir` holds the deflated copies; unused without compression.
std::string emit_rc(const ManifestModel& model, const std::filesystem::path& deflated_dir);

// With zlib compression, one output per entry with content: its source file
// deflated (zlib format, best compression) as <deflated_dir>/<id>.z. Empty
// without compression. False, with `problem` saying why, when a source cannot
// be read or compressed.
bool deflated_payload(const ManifestModel& model, const std::filesystem::path& deflated_dir,
                      std::vector<OutputFile>& outputs, std::string& problem);
