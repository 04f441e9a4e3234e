// Writes payload.rc: payload entry i becomes the resource of type "IKV" with
// id 5000 + i, read from its source file; entries without content get no
// resource (the installer then creates an empty file). With zlib or LZMA
// compression the resource is read from the entry's compressed copy instead
// (see compressed_payload). windres takes only plain ASCII paths: an entry
// stored as it is whose source path is not plain ASCII (a Chinese file name,
// or a manifest in such a folder) is read from a copy of its bytes under an
// ASCII name, payload_copies/<id> beside payload.rc.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/manifest_compiler/manifest_model.h"
#include "tools/manifest_compiler/output_files.h"

// Where the stored copies go, beside payload.rc (in `rc_dir`): payload_zlib/
// or payload_lzma/, after the form; payload_copies/ without compression.
std::filesystem::path compressed_dir(const ManifestModel& model, const std::filesystem::path& rc_dir);

// `compressed_dir` holds the stored copies.
std::string emit_rc(const ManifestModel& model, const std::filesystem::path& compressed_dir);

// With compression, one output per entry with content: its source file as
// <compressed_dir>/<id>.z (zlib format, best compression) or
// <compressed_dir>/<id>.lzma (.lzma form, see lzma_encode.h). Without, one
// output per entry whose source path is not plain ASCII: its bytes as
// <compressed_dir>/<id>. False, with `problem` saying why, when a source
// cannot be read or compressed.
bool compressed_payload(const ManifestModel& model, const std::filesystem::path& compressed_dir,
                        std::vector<OutputFile>& outputs, std::string& problem);
