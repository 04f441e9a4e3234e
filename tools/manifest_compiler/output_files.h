// Writes the compiler's outputs all together: each file goes to a temporary
// file beside it first, and only when every one was written completely are
// they renamed over their targets. On failure no target is touched (a failed
// rename after an earlier one succeeded can leave that earlier target new).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct OutputFile {
    std::filesystem::path path;
    std::string content;
};

// Returns an empty string on success, else what went wrong.
std::string write_all_or_none(const std::vector<OutputFile>& files);
