// The manifest compiler on any manifest text: it reads, checks and, when the
// manifest has no error, generates the installer's source and payload .rc,
// as kavrin_manifestc does, without writing them. An error is a message, never
// a crash; the tool's own top level turns a std::exception into an error too.
// The g_scratch folder holds the payload files and the built program of
// tests/fixtures/manifests/small.toml, so seeds derived from it get through
// the checks to the generators.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tools/manifest_compiler/diagnostics.h"
#include "tools/manifest_compiler/emit_depfile.h"
#include "tools/manifest_compiler/emit_rc.h"
#include "tools/manifest_compiler/emit_source.h"
#include "tools/manifest_compiler/manifest_checks.h"
#include "tools/manifest_compiler/manifest_reader.h"

namespace fs = std::filesystem;

namespace {

fs::path g_scratch;

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void RemoveScratch() {
    std::error_code ignored;
    fs::remove_all(g_scratch, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/kavrin_fuzz_manifest_XXXXXX";
    if (mkdtemp(pattern) == nullptr) std::abort();
    g_scratch = pattern;
    WriteFile(g_scratch / "payload" / "docs" / "readme.txt", "read me\n");
    WriteFile(g_scratch / "payload" / "logo.png", "\x89PNG\r\n");
    WriteFile(g_scratch / "built" / "app.exe", "MZ");
    std::atexit(RemoveScratch);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path manifest = g_scratch / "manifest.toml";
    WriteFile(manifest, std::string(reinterpret_cast<const char*>(data), size));
    Diagnostics diag{manifest.string(), {}};
    ManifestModel model;
    try {
        if (read_manifest(manifest, g_scratch / "built", model, diag)) check_manifest(model, diag);
        if (diag.failed()) {
            for (const std::string& message : diag.messages) FUZZ_CHECK(!message.empty());
            return 0;
        }
        FUZZ_CHECK(!emit_source(model).empty());
        emit_rc(model, "payload_zlib");
        emit_depfile(g_scratch / "manifest_data.cpp", model);
    } catch (const std::exception&) {
        // kavrin_manifestc reports it and writes nothing.
    }
    return 0;
}
