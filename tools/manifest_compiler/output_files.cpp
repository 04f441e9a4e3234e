/*
 * Writes a set of output files so that, in most failures, no target changes: each file first goes
 * to a hidden temporary beside its target, and only after every temporary is written and closed
 * without error does a second pass rename each one over its target, in the order given.
 */
#include "tools/manifest_compiler/output_files.h"

#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

fs::path temp_beside(const fs::path& target) {
    // For out/skin.rc under process 1234 this gives out/.skin.rc.tmp1234; staying in the target's
    // own folder keeps each rename inside one directory.
    return target.parent_path() / ("." + target.filename().string() + ".tmp" + std::to_string(::getpid()));
}

void remove_all_quietly(const std::vector<fs::path>& paths) {
    for (const fs::path& p : paths) {
        std::error_code ec;
        fs::remove(p, ec);
    }
}

}  // namespace

std::string write_all_or_none(const std::vector<OutputFile>& files) {
    std::vector<fs::path> temps;
    for (const OutputFile& f : files) {
        std::error_code ec;
        if (!f.path.parent_path().empty()) {
            fs::create_directories(f.path.parent_path(), ec);
        }
        const fs::path temp = temp_beside(f.path);
        temps.push_back(temp);
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(f.content.data(), static_cast<std::streamsize>(f.content.size()));
        out.close();
        if (!out) {
            remove_all_quietly(temps);
            return "cannot write " + temp.string();
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        std::error_code ec;
        fs::rename(temps[i], files[i].path, ec);
        if (ec) {
            // Temporaries already renamed no longer exist at their old path, so removing them just
            // fails into the error code without throwing.
            remove_all_quietly(temps);
            return "cannot rename " + temps[i].string() + " to " + files[i].path.string() + ": " + ec.message();
        }
    }
    return {};
}
