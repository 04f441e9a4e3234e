// kavrin_manifestc: compiles a product manifest (TOML) into the installer's
// compiled-in configuration.
//
//   kavrin_manifestc --manifest <file.toml> --built-dir <dir>
//                    --out-source <manifest_data.cpp> (--out-rc <payload.rc> | --names-only)
//                    [--skin-dir <dir>] [--depfile <file.d>]
//
// With --skin-dir the resource script also holds every wizard picture: the
// product's own (wizard.pictures, copied beside the script) or the skin's
// file in <dir>. With --names-only only the data is written: no resource script and no
// compressed payload copies (the uninstaller needs the names alone).
//
// Exit status: 0 when every output was written; 1 when the manifest has
// errors (each printed on stderr with the file, the entry and the reason) or
// an output could not be written, and then no output is changed; 2 for a bad
// command line.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/manifest_compiler/diagnostics.h"
#include "tools/manifest_compiler/emit_depfile.h"
#include "tools/manifest_compiler/emit_rc.h"
#include "tools/manifest_compiler/emit_source.h"
#include "tools/manifest_compiler/manifest_checks.h"
#include "tools/manifest_compiler/manifest_reader.h"
#include "tools/manifest_compiler/output_files.h"
#include "tools/manifest_compiler/wizard_pictures.h"

namespace {

constexpr const char* kUsage =
    "usage: kavrin_manifestc --manifest <file.toml> --built-dir <dir>\n"
    "                        --out-source <manifest_data.cpp> (--out-rc <payload.rc> | --names-only)\n"
    "                        [--skin-dir <dir>] [--depfile <file.d>]\n";

struct Arguments {
    std::string manifest;
    std::string built_dir;
    std::string out_source;
    std::string out_rc;  // empty with --names-only: no resource script, no compressed copies
    bool names_only = false;
    std::string depfile;   // empty: none
    std::string skin_dir;  // empty: no wizard pictures in the resource script
};

bool parse_arguments(int argc, char** argv, Arguments& args) {
    const std::map<std::string, std::string*> options = {
        {"--manifest", &args.manifest}, {"--built-dir", &args.built_dir}, {"--out-source", &args.out_source},
        {"--out-rc", &args.out_rc},     {"--depfile", &args.depfile},     {"--skin-dir", &args.skin_dir},
    };
    for (int i = 1; i < argc; i += 2) {
        if (std::string(argv[i]) == "--names-only") {
            args.names_only = true;
            --i;
            continue;
        }
        const auto it = options.find(argv[i]);
        if (it == options.end() || i + 1 >= argc) {
            std::fprintf(stderr, "kavrin_manifestc: unexpected argument \"%s\"\n", argv[i]);
            return false;
        }
        *it->second = argv[i + 1];
    }
    if (args.manifest.empty() || args.built_dir.empty() || args.out_source.empty() ||
        args.out_rc.empty() != args.names_only) {
        std::fprintf(stderr, "kavrin_manifestc: missing a required option\n");
        return false;
    }
    return true;
}

int run(const Arguments& args) {
    Diagnostics diag{args.manifest, {}};
    ManifestModel model;
    if (read_manifest(args.manifest, args.built_dir, model, diag)) {
        check_manifest(model, diag);
    }
    if (diag.failed()) {
        for (const std::string& message : diag.messages) {
            std::fprintf(stderr, "%s\n", message.c_str());
        }
        std::fprintf(stderr, "kavrin_manifestc: %zu error(s) in %s; no output written\n", diag.messages.size(),
                     args.manifest.c_str());
        return 1;
    }
    std::vector<OutputFile> outputs = {{args.out_source, emit_source(model)}};
    std::vector<std::filesystem::path> pictures;  // what the wizard's pictures are read from
    if (!args.out_rc.empty()) {
        // Stored copies of the payload (compressed, or under an ASCII name) go beside the .rc.
        const std::filesystem::path rc_dir = std::filesystem::path(args.out_rc).parent_path();
        const std::filesystem::path copies = compressed_dir(model, rc_dir);
        std::string rc = emit_rc(model, copies);
        if (!args.skin_dir.empty()) {
            rc += emit_skin_rc(model, std::filesystem::absolute(args.skin_dir), rc_dir / "wizard_pictures", outputs,
                               pictures);
        }
        outputs.push_back({args.out_rc, std::move(rc)});
        if (std::string problem; !compressed_payload(model, copies, outputs, problem)) {
            std::fprintf(stderr, "kavrin_manifestc: %s; no output written\n", problem.c_str());
            return 1;
        }
    }
    if (!args.depfile.empty()) {
        outputs.push_back({args.depfile, emit_depfile(args.out_source, model, pictures)});
    }
    if (const std::string problem = write_all_or_none(outputs); !problem.empty()) {
        std::fprintf(stderr, "kavrin_manifestc: %s; no output written\n", problem.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parse_arguments(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        return run(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kavrin_manifestc: %s: %s; no output written\n", args.manifest.c_str(), e.what());
        return 1;
    }
}
