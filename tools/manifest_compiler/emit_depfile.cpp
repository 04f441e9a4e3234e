/*
 * Writes the target followed by each prerequisite once, in first-seen order: the manifest, then
 * each payload source with content, then `extra`. Each prerequisite goes on its own
 * backslash-continued line.
 */
#include "tools/manifest_compiler/emit_depfile.h"

#include <set>

namespace {

// Make and Ninja split prerequisites at blanks; '#' starts a comment and '$'
// a variable.
std::string depfile_escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') {
            out += '\\';
        } else if (c == '$') {
            out += '$';
        }
        out += c;
    }
    return out;
}

}  // namespace

std::string emit_depfile(const std::filesystem::path& out_source, const ManifestModel& m,
                         const std::vector<std::filesystem::path>& extra) {
    std::string out = depfile_escaped(out_source.generic_string()) + ":";
    std::set<std::string> seen;
    auto add = [&](const std::filesystem::path& p) {
        const std::string s = p.generic_string();
        // Paths are compared by their generic form, so a source shared by two entries is listed
        // once.
        if (seen.insert(s).second) {
            out += " \\\n  " + depfile_escaped(s);
        }
    };
    add(m.manifest_file);
    for (const PayloadEntry& e : m.payload) {
        if (e.kind != PayloadKind::no_content) {
            add(e.source);
        }
    }
    for (const std::filesystem::path& p : extra) add(p);
    return out + "\n";
}
