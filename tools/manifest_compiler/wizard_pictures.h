// A product's own wizard pictures: the files of the manifest's
// wizard.pictures folder, each named after the skin picture it replaces
// (<id>.png, <id>.jpg or <id>.bmp) and held to that picture's kind and size
// (skin/skin_picture_sizes.h). The installer embeds every skin picture from
// its payload.rc: the product's where it gives one, the skin's own elsewhere.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/manifest_compiler/diagnostics.h"
#include "tools/manifest_compiler/manifest_model.h"
#include "tools/manifest_compiler/output_files.h"

struct WizardPicture {
    int id;
    std::filesystem::path source;  // absolute
    std::string bytes;
};

// The folder's pictures, in the order of the skin's table; none when the
// manifest names no folder. With `diag`, every file that is not such a
// picture (another name, kind or size, unreadable) is reported there.
std::vector<WizardPicture> wizard_pictures(const ManifestModel& model, Diagnostics* diag);

// The .rc lines of every skin picture (type "PNG", as resources/skin.rc has
// them): the product's from its copy in `copies_dir` (pushed to `outputs`,
// so a folder whose path is not plain ASCII reaches windres), the skin's own
// from `skin_dir`. `sources` gets every file the lines depend on.
std::string emit_skin_rc(const ManifestModel& model, const std::filesystem::path& skin_dir,
                         const std::filesystem::path& copies_dir, std::vector<OutputFile>& outputs,
                         std::vector<std::filesystem::path>& sources);
