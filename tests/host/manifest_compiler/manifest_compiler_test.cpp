// Runs the built kavrin_manifestc on small manifests in a scratch folder and
// checks what it writes: the generated source (compiled with the real
// compilers and read back by a linked program), the .rc and the depfile, and
// that every bad input is refused by name and leaves the outputs alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <lzma.h>
#include <zlib.h>

#include "tests/host/manifest_compiler/manifest_test_support.h"

namespace {

// Each path comes from a macro the build defines: the compiler under test, the folder of fixture
// manifests, the dump program's source, and the include root that the generated source and
// payload_storage.cpp are built against.
const fs::path kCompiler = KAVRIN_MANIFESTC;
const fs::path kFixtures = KAVRIN_FIXTURE_MANIFESTS;
const fs::path kDumpProgram = KAVRIN_DUMP_PROGRAM;
const fs::path kIncludeRoot = KAVRIN_INCLUDE_ROOT;

// A manifest's folder in the scratch folder: manifest.toml, its payload/
// tree, the build's output folder and a folder for the compiler's outputs.
struct Project {
    // The product folder: manifest.toml and payload/ sit in it, and the .rc and the depfile spell
    // payload sources from it.
    fs::path dir;
    // Passed as --manifest; every error message begins with this path, then ':', a line number and
    // ':'.
    fs::path manifest;
    // Passed as --built-dir: entries declared with built = ... are looked up here, such as
    // app.exe.
    fs::path built;
    // Every output and every compressed or copied payload folder lands here, so listing this
    // folder shows whether the compiler wrote or left anything.
    fs::path out;
    // The three output names are fixed; several tests compare a listing of out against exactly
    // these names.
    fs::path source() const { return out / "manifest_data.cpp"; }
    fs::path rc() const { return out / "payload.rc"; }
    fs::path depfile() const { return out / "manifest_data.d"; }
};

// Lays out a project under scratch: payload_files are relative to payload/ and built_files to the
// built folder, and a '/' in a name gives a subfolder.
Project make_project(const fs::path& scratch, const std::string& manifest_text,
                     const std::map<std::string, std::string>& payload_files,
                     const std::map<std::string, std::string>& built_files) {
    // Aggregate order is dir, manifest, built, out; built and out are siblings of product, not
    // inside it, so payload/ holds only payload sources.
    Project p{scratch / "product", scratch / "product" / "manifest.toml", scratch / "built", scratch / "out"};
    write_file(p.manifest, manifest_text);
    for (const auto& [name, content] : payload_files) {
        write_file(p.dir / "payload" / name, content);
    }
    for (const auto& [name, content] : built_files) {
        write_file(p.built / name, content);
    }
    // The outputs are written into this folder, so it is created empty up front; tests that expect
    // no output check that it stays empty.
    fs::create_directories(p.out);
    return p;
}

// Gives small.toml's payload table the files it needs: two payload sources and the built program.
// PayloadList still counts 4, because data/empty.db is declared with content = false and has no
// source.
Project small_project(const fs::path& scratch, const std::string& manifest_text) {
    return make_project(scratch, manifest_text,
                        {{"docs/readme.txt", "read me\n"}, {"logo.png", "not really a picture"}},
                        {{"app.exe", "MZ stand-in program"}});
}

// Read afresh on each call, so a test may edit its copy freely.
std::string small_manifest() { return read_file(kFixtures / "small.toml"); }

// The full command line of a normal build: manifest, built folder and all three outputs, run with
// scratch as the working folder.
CommandResult run_compiler(const Project& p, const fs::path& scratch) {
    return run_command(
        {kCompiler.string(), "--manifest", p.manifest.string(), "--built-dir", p.built.string(), "--out-source",
         p.source().string(), "--out-rc", p.rc().string(), "--depfile", p.depfile().string()},
        scratch);
}

// Compiles the generated source with the dump program and runs it: every
// value the compiled data holds, by name.
std::map<std::string, std::string> compiled_values(const fs::path& generated, const fs::path& scratch) {
    // The generated source, the dump program and payload_storage.cpp are linked into one program
    // with warnings as errors, so a warning in the generated data fails here too.
    const fs::path program = scratch / "dump_manifest";
    const CommandResult build = run_command(
        {KAVRIN_HOST_CXX, "-std=c++20", "-Wall", "-Wextra", "-Werror", "-I" + kIncludeRoot.string(), generated.string(),
         kDumpProgram.string(), (kIncludeRoot / "engine" / "payload_storage.cpp").string(), "-o", program.string()},
        scratch);
    // EXPECT rather than ASSERT: a failed build is reported, the run below then fails as well, and
    // the values checked afterwards show up as missing.
    EXPECT_EQ(build.exit_code, 0) << build.err;
    const CommandResult run = run_command({program.string()}, scratch);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    std::map<std::string, std::string> values;
    // Each dump line is name=value, split at its first '=', so a value that holds '=' stays whole,
    // such as an address with a query or the window title's "?\?="; a repeated name keeps its last
    // value.
    for (const std::string& line : lines_of(run.out)) {
        const size_t eq = line.find('=');
        values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

// Checks only the named values; anything else in the dump is ignored, so one dump can serve tests
// that look at different fields.
void expect_values(const std::map<std::string, std::string>& actual,
                   const std::vector<std::pair<std::string, std::string>>& expected) {
    for (const auto& [name, value] : expected) {
        const auto it = actual.find(name);
        // ASSERT inside a void helper returns from the helper only: after the first missing name
        // the rest of the list goes unchecked, but the calling test keeps running.
        ASSERT_NE(it, actual.end()) << name << " missing from the dump";
        EXPECT_EQ(it->second, value) << name;
    }
}

std::string depfile_escaped(std::string path) {
    std::string out;
    for (char c : path) {
        out += c == ' ' ? std::string("\\ ") : std::string(1, c);
    }
    return out;
}

// Lists the names directly inside dir, without recursion, sorted so tests can compare against a
// fixed sorted list; a subfolder shows as a single name.
std::vector<std::string> files_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of a zlib stream; "<damaged>" when it is not one whole stream.
std::string inflated(const std::string& stored) {
    // The output buffer is 1 MiB; a stream that inflates to more than that makes uncompress fail,
    // which also reads as damaged.
    std::string out(1 << 20, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stored.data()),
                   stored.size()) != Z_OK) {
        return "<damaged>";
    }
    // On Z_OK, uncompress has set size to the number of bytes it produced.
    out.resize(size);
    return out;
}

// The bytes of a .lzma stream as xz's liblzma, another implementation of the
// format, reads it (its decoder for the "alone" form, size known, no end
// marker needed); "<damaged>" when it is not one whole stream or bytes follow.
std::string lzma_decoded(const std::string& stored) {
    lzma_stream stream = LZMA_STREAM_INIT;
    // UINT64_MAX as the memory limit lets the decoder take whatever dictionary the header asks
    // for.
    if (lzma_alone_decoder(&stream, UINT64_MAX) != LZMA_OK) return "<no decoder>";
    // As in inflated, the output is capped at 1 MiB; a longer stream cannot reach its end in the
    // single call below and reads as damaged.
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<const uint8_t*>(stored.data());
    stream.avail_in = stored.size();
    stream.next_out = reinterpret_cast<uint8_t*>(out.data());
    stream.avail_out = out.size();
    // One call with LZMA_FINISH: all input is given at once, so the decoder has to reach the end
    // of the stream here or the result counts as damaged.
    const lzma_ret status = lzma_code(&stream, LZMA_FINISH);
    const size_t produced = out.size() - stream.avail_out;
    // Whole means the stream ended and every input byte was used. Bytes appended after the stream,
    // like the "tail" in the LZMA test, leave avail_in above zero and give <damaged>.
    const bool whole = status == LZMA_STREAM_END && stream.avail_in == 0;
    // Freed before either of the returns below, so the decoder's memory is released on both paths
    // once it was set up.
    lzma_end(&stream);
    if (!whole) return "<damaged>";
    out.resize(produced);
    return out;
}

// The bytes the .xz format's x86 branch filter, as xz's liblzma decodes it,
// makes of `filtered`. liblzma's x86 filter cannot end a chain: the bytes go
// through a raw LZMA2 stream decoded by the x86 + LZMA2 chain.
std::string xz_unfiltered(const std::string& filtered) {
    lzma_options_lzma options;
    // lzma_lzma_preset returns true when it fails; level 0 is the lightest preset, which is enough
    // for a round trip.
    if (lzma_lzma_preset(&options, 0)) return "<no preset>";
    // The encoding chain is LZMA2 alone, so the filtered bytes enter the stream unchanged; the
    // decoding chain puts the x86 filter first, which undoes the branch conversion as the bytes
    // come out.
    const lzma_filter lzma2[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    const lzma_filter both[] = {{LZMA_FILTER_X86, nullptr}, {LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    // Leaves room for input LZMA2 cannot shrink: half again its size plus 1024 bytes.
    std::string packed(filtered.size() + filtered.size() / 2 + 1024, '\0');
    size_t packed_size = 0;
    if (lzma_raw_buffer_encode(lzma2, nullptr, reinterpret_cast<const uint8_t*>(filtered.data()), filtered.size(),
                               reinterpret_cast<uint8_t*>(packed.data()), &packed_size, packed.size()) != LZMA_OK) {
        return "<not encoded>";
    }
    // The x86 filter keeps the length, so the decoded bytes fit a buffer exactly the size of the
    // input.
    std::string out(filtered.size(), '\0');
    size_t in_pos = 0;
    size_t out_size = 0;
    if (lzma_raw_buffer_decode(both, nullptr, reinterpret_cast<const uint8_t*>(packed.data()), &in_pos, packed_size,
                               reinterpret_cast<uint8_t*>(out.data()), &out_size, out.size()) != LZMA_OK) {
        return "<not decoded>";
    }
    out.resize(out_size);
    return out;
}

// The compiled-in form of a manifest with `payload_compression` set to `form`.
std::string with_compression(const std::string& form) {
    // Inserts the key on the line after collector_url = "", which small.toml must hold, since
    // replace at npos would throw std::out_of_range. For example, "lzma" adds payload_compression
    // = "lzma" beneath that line.
    std::string manifest = small_manifest();
    const std::string key = "collector_url = \"\"";
    manifest.replace(manifest.find(key), key.size(), key + "\npayload_compression = \"" + form + "\"");
    return manifest;
}

// Compiles small.toml and reads every field back through the dump program, so each expectation is
// the value that compiled code sees, not the way the manifest spells it.
TEST(ManifestCompiler, SmallManifestCompilesIntoTheBytesItNames) {
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), small_manifest());
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // A clean run writes nothing at all to stderr, not even a warning.
    EXPECT_EQ(r.err, "");

    const auto values = compiled_values(p.source(), scratch.path());
    // Texts in code page 936 come back as \x escapes of their bytes, and data/empty.db takes index
    // 2, between app.exe and logo.png, though it has no source.
    expect_values(values, {
                              {"CreateShortcuts", "1"},
                              {"InstallDir", "{PROGRAMFILES}/Sample"},
                              {"InstallDir.tail_zero", "1"},
                              {"ProductKey", "sample"},
                              {"AgreementUrl", "https://www.sample.example/agreement.html"},
                              {"ProductDisplayName", "\\xB3\\xBA\\xBA\\xCC"},  // 澈禾 in code page 936
                              {"ShortcutName", "\\xB3\\xBA\\xBA\\xCC"},
                              {"StartInstallEvent", "build/2 startinstall"},
                              {"RunAtStartup", "0"},
                              {"LaunchAfterInstall", "1"},
                              {"QuietUninstallerCommand", "Uninstall.exe -s"},
                              {"ProtocolPageUrl", ""},
                              {"DeleteList.count", "2"},
                              {"DeleteList[1]", "cache/"},
                              {"UninstallRecordList.count", "1"},
                              {"FirstInstallReports[0]", "app.exe build/0 install"},
                              {"ReinstallReports.count", "0"},
                              {"PayloadList.count", "4"},
                              {"PayloadList[0]", "app.exe"},
                              {"PayloadList[2]", "data/empty.db"},
                              {"PayloadList[3]", "logo.png"},
                              // [switches] left out: every switch off; no offers.
                              {"HideShortcutOption", "0"},
                              {"SilentByDefault", "0"},
                              {"OfferCount", "0"},
                              {"OfferSelected[0]", "0"},
                              {"OfferLabel[0]", ""},
                              {"WebSiteUrl", "https://www.sample.example/"},
                              {"Publisher", "Sample"},
                              {"CollectorUrl", ""},
                          });
    // Empty offer texts get no initialiser, so they stay zero-filled storage.
    EXPECT_NE(read_file(p.source()).find("\nOfferTexts OfferText;\n"), std::string::npos);
}

// Two edits to small.toml: a one-line string that mixes escapes with a raw character and is
// followed by a raw comment, and a multi-line string split by a line-ending backslash.
TEST(ManifestCompiler, CharactersTheParserCannotTakeRawArriveAsEscapes) {
    // U+00B7 and U+300C written as escapes (the raw characters are refused),
    // beside raw CJK characters outside those ranges in a string and a comment.
    std::string text = small_manifest();
    const std::pair<std::string, std::string> edits[] = {
        {"window_title = \"Sample\"", "window_title = \"Sample\\u00B7\\u300c\u6f88\"  # \u6f88\u79be"},
        {"publisher = \"Sample\"", "publisher = \"\"\"Sam\\\n   ple\\u00b7\"\"\""},
    };
    // Each edit must find its text; the ASSERT ends the test if small.toml no longer holds that
    // text.
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), text);
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    expect_values(compiled_values(p.source(), scratch.path()),
                  {
                      {"WindowTitle", "Sample\\xA1\\xA4\\xA1\\xB8\\xB3\\xBA"},  // "·「澈" in code page 936
                      {"Publisher", "Sample\\xA1\\xA4"},
                  });
}

// rich.toml is built with a.bin as its only payload source and nothing in the built folder.
TEST(ManifestCompiler, EscapesOffersAndWideTextsSurviveCompilation) {
    ScratchDir scratch;
    const Project p = make_project(scratch.path(), read_file(kFixtures / "rich.toml"), {{"a.bin", "a"}}, {});
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const std::string source = read_file(p.source());
    EXPECT_EQ(source.find("\\x"), std::string::npos) << "hex escapes swallow following digits";
    EXPECT_EQ(source.find("??"), std::string::npos) << "'?' must be escaped";

    const auto values = compiled_values(p.source(), scratch.path());
    expect_values(values, {
                              {"CreateShortcuts", "0"},
                              {"InstallDir", "{APPDATA}/\\xB3\\xBA\\xBA\\xCC \\xB9\\xA4\\xBE\\xDF"},
                              {"InstallDir.tail_zero", "1"},
                              {"WindowTitle", "Say \"hi\" ?\?= C:\\x5Ctools\\x09end"},
                              {"AgreementUrl", "https://www.rich.example/a?b=1&c=2"},
                              // "€" is the single byte 0x80; the digit after it stays a digit.
                              {"ProductDisplayName", "\\xB3\\xBA\\xBA\\xCC\\x801"},
                              {"ShortcutName", "\\xB3\\xBA\\xBA\\xCC Tool"},
                              {"UninstallerCommand", "\\xD0\\xB6\\xD4\\xD8.exe"},
                              {"ProtocolPageUrl", "https://www.rich.example/\\u534F\\u8BAE?\\u00E9"},
                              {"ProtocolPageAux", "aux\\uD83D\\uDE42"},  // beyond U+FFFF: a surrogate pair
                              {"DeleteList.count", "0"},
                              {"UninstallRecordList[1]", "\\xD0\\xB6\\xD4\\xD8.exe /S"},
                              {"PayloadList.count", "2"},
                              {"PayloadList[1]", "\\xCA\\xFD\\xBE\\xDD/\\xBF\\xD5.dat"},
                              {"HideShortcutOption", "1"},
                              {"HideAutorunOption", "0"},
                              {"SilentByDefault", "1"},
                              {"AskPostInstallOptions", "1"},
                              {"OfferCount", "0"},  // counted at run time by the options page
                              {"OfferSelected[0]", "1"},
                              {"OfferSelected[1]", "1"},
                              {"OfferSelected[2]", "0"},
                              {"OfferSelected[4]", "0"},
                              {"OfferLabel[0]", "\\xBC\\xD3\\xCB\\xD9\\xC6\\xF7"},
                              {"OfferRunPath[0]", "offers/speed.exe /quiet"},
                              {"OfferDeclineEvent[1]", "rich/offer2"},
                              {"OfferLabel[1]", "Browser 19 bytes ok"},
                              {"OfferLabel[2]", ""},
                              {"Publisher",
                               "\\xB3\\xBA\\xBA\\xCC\\xCD\\xF8\\xC2\\xE7\\xBF\\xC6\\xBC\\xBC\\xD3\\xD0\\xCF\\xDE\\xB9"
                               "\\xAB\\xCB\\xBE"},
                              {"CollectorUrl", "http://127.0.0.1:8080/collect"},
                              // [names]: each name in both spellings; the maker's key is the
                              // product key's parent; the link gets its ".lnk".
                              {"Program936", "a.bin"},
                              {"Program", "a.bin"},
                              {"ProductKey936", "SOFTWARE\\x5C\\xB3\\xBA\\xBA\\xCC\\x5C\\xB9\\xA4\\xBE\\xDF"},
                              {"ProductKey.wide", "SOFTWARE\\u005C\\u6F88\\u79BE\\u005C\\u5DE5\\u5177"},
                              {"MakerKey", "SOFTWARE\\u005C\\u6F88\\u79BE"},
                              {"PathValue936", "\\xC2\\xB7\\xBE\\xB6"},
                              {"PathValue", "\\u8DEF\\u5F84"},
                              {"RunValue936", "kv-tool"},
                              {"RunValue", "kv-tool"},
                              {"RepairLinkName", "\\u4FEE\\u590D\\u5DE5\\u5177.lnk"},
                              {"RepairProgram", "a.bin"},
                              {"TextAlreadyRunning",
                               "\\u5DF2\\u7ECF\\u5728\\u8FD0\\u884C\\u000A\\u53EA\\u80FD\\u8FD0\\u884C"
                               "\\u4E00\\u4E2A"},
                              {"TextWelcomeNote", "(\\u80A1\\u7968\\u4EE3\\u7801\\uFF1A123456)"},
                          });
}

// The generated source must build warning-free for the installer's two
// Windows targets and for the host tests.
TEST(ManifestCompiler, GeneratedSourceCompilesWithoutWarnings) {
    // An empty entry is a compiler the build did not find; the inner loop skips it and checks the
    // rest.
    const std::vector<std::string> compilers = {KAVRIN_HOST_CXX, KAVRIN_MINGW64_CXX, KAVRIN_MINGW32_CXX};
    // Each fixture gets a fresh scratch folder, and both get the same payload and built files, so
    // both must compile with these.
    for (const char* fixture : {"small.toml", "rich.toml"}) {
        ScratchDir scratch;
        const Project p =
            make_project(scratch.path(), read_file(kFixtures / fixture),
                         {{"a.bin", "a"}, {"docs/readme.txt", "r"}, {"logo.png", "l"}}, {{"app.exe", "x"}});
        const CommandResult r = run_compiler(p, scratch.path());
        ASSERT_EQ(r.exit_code, 0) << fixture << ": " << r.err;
        for (const std::string& cxx : compilers) {
            if (cxx.empty()) {
                continue;  // that cross compiler is not installed
            }
            SCOPED_TRACE(cxx + " on " + fixture);
            // -c only: the object is not linked, so this checks compilation with warnings as
            // errors for each target; every compiler writes the same object path in turn.
            const CommandResult build =
                run_command({cxx, "-std=c++20", "-Wall", "-Wextra", "-Werror", "-c", "-I" + kIncludeRoot.string(),
                             p.source().string(), "-o", (scratch.path() / "manifest_data.o").string()},
                            scratch.path());
            EXPECT_EQ(build.exit_code, 0) << build.err;
        }
    }
    // The skip comes after the loops, so every compiler that is present is still checked; a
    // failure recorded above is not hidden by it.
    if (std::string(KAVRIN_MINGW64_CXX).empty() || std::string(KAVRIN_MINGW32_CXX).empty()) {
        GTEST_SKIP() << "a mingw-w64 compiler is missing; checked the others";
    }
}

// Outputs of a normal build: one .rc line for each entry with content, and a depfile listing every
// file the build read.
TEST(ManifestCompiler, RcNamesEachContentEntryAndDepfileEachSource) {
    ScratchDir scratch;  // its name holds a blank
    const Project p = small_project(scratch.path(), small_manifest());
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // Payload sources are named by their path under the product's payload folder and the built
    // program by its path in the built folder; ids are 5000 plus the table index.
    const std::string payload = (p.dir / "payload").string();
    // Entry 2 has no content: no resource, and the later ids keep their place.
    EXPECT_EQ(read_file(p.rc()), "5000 IKV \"" + (p.built / "app.exe").string() + "\"\n" + "5001 IKV \"" + payload +
                                     "/docs/readme.txt\"\n" + "5003 IKV \"" + payload + "/logo.png\"\n");
    // Only the generated source is the target; the manifest follows, then each source in table
    // order, each after " \", a newline and two blanks. Blanks are escaped because the scratch
    // path holds one.
    EXPECT_EQ(read_file(p.depfile()), depfile_escaped(p.source().string()) + ": \\\n  " +
                                          depfile_escaped(p.manifest.string()) + " \\\n  " +
                                          depfile_escaped((p.built / "app.exe").string()) + " \\\n  " +
                                          depfile_escaped(payload + "/docs/readme.txt") + " \\\n  " +
                                          depfile_escaped(payload + "/logo.png") + "\n");

    // With no windres configured, only the text check above is made and the test is marked
    // skipped.
    const std::string windres = KAVRIN_WINDRES;
    if (windres.empty()) {
        GTEST_SKIP() << "windres is not installed; the .rc text was checked";
    }
    // windres reads the quoted paths with their blanks and embeds the files.
    const fs::path object = scratch.path() / "payload.o";
    // -O coff writes an object file; the searches below expect each source's bytes to appear in it
    // as they are.
    const CommandResult rc =
        run_command({windres, p.rc().string(), "-O", "coff", "-o", object.string()}, scratch.path());
    ASSERT_EQ(rc.exit_code, 0) << rc.err;
    const std::string embedded = read_file(object);
    EXPECT_NE(embedded.find("MZ stand-in program"), std::string::npos);
    EXPECT_NE(embedded.find("read me\n"), std::string::npos);
    EXPECT_NE(embedded.find("not really a picture"), std::string::npos);
}

// A payload file whose name is not plain ASCII (any name code page 936
// holds): windres cannot take its path, so the .rc names an ASCII-named copy
// of its bytes beside it; a plain path is still read where it is.
TEST(ManifestCompiler, ANonAsciiSourceIsReadFromAnAsciiCopy) {
    ScratchDir scratch;
    std::string manifest = small_manifest();
    // 10 is the length of "logo.png" with its quotes. The new name mixes raw Chinese, a blank and
    // é written as an escape, since the parser refuses a raw U+00E9.
    manifest.replace(manifest.find("\"logo.png\""), 10, "\"图标 \\u00e9.png\"");
    // On disk the file carries é as a raw character, so the compiler has to resolve the escape to
    // this same file.
    const Project p = make_project(scratch.path(), manifest,
                                   {{"docs/readme.txt", "read me\n"}, {"图标 é.png", "a picture named in Chinese"}},
                                   {{"app.exe", "MZ stand-in program"}});
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // The copy is named by resource id alone: 5003 is logo.png's id, index 3 after 5000.
    const fs::path copy = p.out / "payload_copies" / "5003";
    EXPECT_EQ(read_file(p.rc()), "5000 IKV \"" + (p.built / "app.exe").string() + "\"\n" + "5001 IKV \"" +
                                     (p.dir / "payload").string() + "/docs/readme.txt\"\n" + "5003 IKV \"" +
                                     copy.string() + "\"\n");
    EXPECT_EQ(read_file(copy), "a picture named in Chinese");
    // Only the non-ASCII entry is copied; readme.txt and app.exe are still named where they are.
    EXPECT_EQ(files_in(p.out / "payload_copies"), std::vector<std::string>{"5003"});

    const std::string windres = KAVRIN_WINDRES;
    if (windres.empty()) {
        GTEST_SKIP() << "windres is not installed; the .rc text was checked";
    }
    const fs::path object = scratch.path() / "payload.o";
    const CommandResult rc =
        run_command({windres, p.rc().string(), "-O", "coff", "-o", object.string()}, scratch.path());
    ASSERT_EQ(rc.exit_code, 0) << rc.err;
    EXPECT_NE(read_file(object).find("a picture named in Chinese"), std::string::npos);
}

// payload_compression = "zlib": each entry with content becomes a deflated
// copy beside the .rc, which the .rc names; inflated, it is the source again.
// The generated data names the inflating decoder; "none" names the copying one.
TEST(ManifestCompiler, ZlibCompressionStoresEachEntryDeflated) {
    ScratchDir scratch;
    std::string manifest = small_manifest();
    const std::string key = "collector_url = \"\"";
    manifest.replace(manifest.find(key), key.size(), key + "\npayload_compression = \"zlib\"");
    std::string readme;
    // 40 lines of 25 bytes make 1000 bytes of repeated text, which deflate has to shrink for the
    // size check below.
    for (int i = 0; i < 40; ++i) readme += "read me, again and again\n";
    const Project p =
        make_project(scratch.path(), manifest, {{"docs/readme.txt", readme}, {"logo.png", "not really a picture"}},
                     {{"app.exe", "MZ stand-in program"}});
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;

    // Deflated copies go into payload_zlib inside out, named <id>.z; the entry without content,
    // 5002, gets none.
    const fs::path deflated = p.out / "payload_zlib";
    EXPECT_EQ(read_file(p.rc()), "5000 IKV \"" + (deflated / "5000.z").string() + "\"\n" + "5001 IKV \"" +
                                     (deflated / "5001.z").string() + "\"\n" + "5003 IKV \"" +
                                     (deflated / "5003.z").string() + "\"\n");
    EXPECT_EQ(files_in(deflated), (std::vector<std::string>{"5000.z", "5001.z", "5003.z"}));
    const std::string stored = read_file(deflated / "5001.z");
    // The two short entries are stored deflated as well, not as they are, and each inflates back
    // to its source.
    EXPECT_LT(stored.size(), readme.size());
    EXPECT_EQ(inflated(stored), readme);
    EXPECT_EQ(inflated(read_file(deflated / "5000.z")), "MZ stand-in program");
    EXPECT_EQ(inflated(read_file(deflated / "5003.z")), "not really a picture");
    // The generated source's text names the decoder that matches the stored form.
    EXPECT_NE(read_file(p.source()).find("PayloadStorage = InflateStored;"), std::string::npos);

    // The same manifest without the key: files as they are, the copying decoder.
    ScratchDir plain;
    const Project q = small_project(plain.path(), small_manifest());
    ASSERT_EQ(run_compiler(q, plain.path()).exit_code, 0);
    EXPECT_NE(read_file(q.source()).find("PayloadStorage = CopyStored;"), std::string::npos);
    // Without the key nothing is compressed, so no deflated folder is made.
    EXPECT_FALSE(fs::exists(q.out / "payload_zlib"));
}

// payload_compression = "lzma": each entry with content becomes one .lzma
// stream beside the .rc (properties, the size, the data), which the .rc
// names; another decoder gives the source back. An entry LZMA cannot shrink
// is kept as it is behind the header. The generated data names the LZMA
// decoder.
// A later run encodes only the entries whose source changed (path, size or
// time): the copy of an unchanged one is kept as the earlier run left it,
// a changed one is encoded anew.
TEST(ManifestCompiler, ALaterRunEncodesOnlyTheSourcesThatChanged) {
    ScratchDir scratch;
    std::string readme, changed;
    for (int i = 0; i < 40; ++i) readme += "read me, again and again\n";
    // Both texts are 1000 bytes (40 lines of 25, 50 lines of 20), so the size alone does not show
    // the change.
    for (int i = 0; i < 50; ++i) changed += "read me, it changed\n";
    const Project p = make_project(scratch.path(), with_compression("lzma"),
                                   {{"docs/readme.txt", readme}, {"logo.png", "not really a picture"}},
                                   {{"app.exe", "MZ stand-in program"}});
    // The first run encodes all three entries with content into payload_lzma.
    ASSERT_EQ(run_compiler(p, scratch.path()).exit_code, 0);
    const fs::path copies = p.out / "payload_lzma";
    // Stands for an encoding the earlier run made: kept while its source is.
    write_file(copies / "5003.lzma", "the earlier run's copy");
    // readme.txt is rewritten after the first run; logo.png is left alone, so 5003 counts as
    // unchanged.
    write_file(p.dir / "payload" / "docs" / "readme.txt", changed);

    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // 5003 still holds the text written over it, so the second run did not encode logo.png again;
    // 5001 decodes to the new text.
    EXPECT_EQ(read_file(copies / "5003.lzma"), "the earlier run's copy");
    EXPECT_EQ(lzma_decoded(read_file(copies / "5001.lzma")), changed);
    // No extra or temporary file is left among the copies.
    EXPECT_EQ(files_in(copies), (std::vector<std::string>{"5000.lzma", "5001.lzma", "5003.lzma"}));
}

TEST(ManifestCompiler, LzmaCompressionStoresEachEntryAsOneLzmaStream) {
    ScratchDir scratch;
    std::string readme;
    for (int i = 0; i < 40; ++i) readme += "read me, again and again\n";
    const Project p = make_project(scratch.path(), with_compression("lzma"),
                                   {{"docs/readme.txt", readme}, {"logo.png", "not really a picture"}},
                                   {{"app.exe", "MZ stand-in program"}});
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const fs::path copies = p.out / "payload_lzma";
    EXPECT_EQ(read_file(p.rc()), "5000 IKV \"" + (copies / "5000.lzma").string() + "\"\n" + "5001 IKV \"" +
                                     (copies / "5001.lzma").string() + "\"\n" + "5003 IKV \"" +
                                     (copies / "5003.lzma").string() + "\"\n");
    EXPECT_EQ(files_in(copies), (std::vector<std::string>{"5000.lzma", "5001.lzma", "5003.lzma"}));
    // Only the folder of the chosen form exists; no zlib copies are made alongside.
    EXPECT_FALSE(fs::exists(p.out / "payload_zlib"));
    const std::string stored = read_file(copies / "5001.lzma");
    EXPECT_LT(stored.size(), readme.size());
    // lc = 3, lp = 0, pb = 2; a 64 KiB dictionary for a small file; its size.
    ASSERT_EQ(readme.size(), 1000u);
    EXPECT_EQ(stored.substr(0, 13), std::string("\x5d\x00\x00\x01\x00\xe8\x03\0\0\0\0\0\0", 13));
    EXPECT_EQ(lzma_decoded(stored), readme);
    // A reader refuses bytes after the stream, so a stored file must hold nothing past the
    // stream's end.
    EXPECT_EQ(lzma_decoded(stored + "tail"), "<damaged>");
    // Files LZMA would not shrink are kept as they are behind the header:
    // the mark 0xFF, no dictionary, their size.
    EXPECT_EQ(read_file(copies / "5000.lzma"),
              std::string("\xff\0\0\0\0\x13\0\0\0\0\0\0\0", 13) + "MZ stand-in program");
    // The marked header is 13 bytes like an LZMA one, and the file's bytes follow it unchanged;
    // its size field follows each text's length.
    EXPECT_EQ(read_file(copies / "5003.lzma"),
              std::string("\xff\0\0\0\0\x14\0\0\0\0\0\0\0", 13) + "not really a picture");
    EXPECT_NE(read_file(p.source()).find("PayloadStorage = DecodeLzmaStored;"), std::string::npos);

    // Compiled again from the same files: the same bytes.
    fs::remove_all(p.out);
    fs::create_directories(p.out);
    ASSERT_EQ(run_compiler(p, scratch.path()).exit_code, 0);
    EXPECT_EQ(read_file(copies / "5001.lzma"), stored);
}

// A real program (a PE file, KAVRIN_PE_SAMPLE_I686) is stored after the x86
// branch filter: the mark 0xFE, then a .lzma stream whose bytes, which xz
// reads back, are the program with its calls made absolute; xz's own x86
// filter turns them back into the program.
TEST(ManifestCompiler, LzmaCompressionStoresAProgramAfterTheBranchFilter) {
    ScratchDir scratch;
    // A real 32-bit x86 program, checked by its MZ start before anything else relies on it.
    const std::string program = read_file(KAVRIN_PE_SAMPLE_I686);
    ASSERT_EQ(program.substr(0, 2), "MZ");
    const Project p =
        make_project(scratch.path(), with_compression("lzma"),
                     {{"docs/readme.txt", "read me"}, {"logo.png", "not really a picture"}}, {{"app.exe", program}});
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const std::string stored = read_file(p.out / "payload_lzma" / "5000.lzma");
    // Room for at least the mark and a 13-byte header.
    ASSERT_GT(stored.size(), 14u);
    EXPECT_EQ(static_cast<uint8_t>(stored[0]), 0xFE);
    EXPECT_LT(stored.size(), program.size());
    // Without the mark the rest is a plain .lzma stream; decoded, it gives the filtered program,
    // the same size as the original but with different bytes.
    const std::string filtered = lzma_decoded(stored.substr(1));
    ASSERT_EQ(filtered.size(), program.size());
    EXPECT_NE(filtered, program);
    // EXPECT_TRUE on the comparison, unlike EXPECT_EQ, prints no program bytes when it fails.
    EXPECT_TRUE(xz_unfiltered(filtered) == program);
}

// A source that opens but cannot be read (here a link to /proc/self/mem,
// whose first page is not mapped: every read fails with EIO, even as root)
// stops the compiler with the first such entry named, in both compressed
// forms, however the entries were spread over threads; nothing is written.
TEST(ManifestCompiler, AnUnreadableSourceIsNamedAndNothingIsWritten) {
    // Both compressed forms run, each in its own scratch folder.
    for (const std::string form : {"zlib", "lzma"}) {
        SCOPED_TRACE(form);
        ScratchDir scratch;
        // make_project writes no payload files here; the two payload paths are made links instead.
        const Project p =
            make_project(scratch.path(), with_compression(form), {}, {{"app.exe", "MZ stand-in program"}});
        fs::create_directories(p.dir / "payload" / "docs");
        // /proc/self resolves in the process that opens it, so the compiler reaches its own memory
        // file, and every read of that file fails.
        fs::create_symlink("/proc/self/mem", p.dir / "payload" / "docs" / "readme.txt");
        fs::create_symlink("/proc/self/mem", p.dir / "payload" / "logo.png");
        const CommandResult r = run_compiler(p, scratch.path());
        EXPECT_EQ(r.exit_code, 1) << r.err;
        // Entry 1 is named although entry 3 fails too: the first failing entry in table order is
        // the one reported.
        EXPECT_EQ(r.err, "kavrin_manifestc: cannot read " + (p.dir / "payload" / "docs" / "readme.txt").string() +
                             "; no output written\n");
        // Not even the copy of app.exe, which could be read, is left in out.
        EXPECT_TRUE(fs::is_empty(p.out));
    }
}

TEST(ManifestCompiler, SuccessReplacesEarlierOutputsAndLeavesNoTemporaryFiles) {
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), small_manifest());
    // Each output already exists with other text, so the run has to overwrite all three.
    write_file(p.source(), "stale source");
    write_file(p.rc(), "stale rc");
    write_file(p.depfile(), "stale depfile");
    const CommandResult r = run_compiler(p, scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(read_file(p.source()), "stale source");
    EXPECT_NE(read_file(p.rc()), "stale rc");
    EXPECT_NE(read_file(p.depfile()), "stale depfile");
    // Exactly the three outputs remain: nothing written on the way is left, and with no
    // compression no payload folder appears.
    EXPECT_EQ(files_in(p.out), (std::vector<std::string>{"manifest_data.cpp", "manifest_data.d", "payload.rc"}));
}

TEST(ManifestCompiler, LargestTextsThatFitTheirFieldsAreAccepted) {
    // Each text is exactly the largest its field holds; one byte more is
    // refused by the cases of BadManifest.
    std::string text = small_manifest();
    auto replace = [&text](const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    std::string han29;
    for (int i = 0; i < 29; ++i) han29 += "澈";
    std::string han63;
    for (int i = 0; i < 63; ++i) han63 += "禾";
    // "{PROGRAMFILES}/" is 15 bytes, so 244 more make 259, the most InstallDir holds beside its
    // terminator; the dump below confirms the 259.
    replace("\"{PROGRAMFILES}/Sample\"", "\"{PROGRAMFILES}/" + std::string(244, 'a') + "\"");
    // Each Han character is two bytes in code page 936, so the trailing 'a' makes an odd total one
    // byte under the 60 of the refused case.
    replace("shortcut_name = \"澈禾\"", "shortcut_name = \"" + han29 + "a\"");                // 59 bytes
    // 63 characters at two bytes plus 'a', one byte under the refused display name's 128.
    replace("product_display_name = \"澈禾\"", "product_display_name = \"" + han63 + "a\"");  // 127
    // 259 bytes for the event, one under the refused 260; the record entry and the delete-list
    // entry below are likewise 127 and 259.
    replace("\"build/2 startinstall\"", "\"" + std::string(259, 'e') + "\"");
    replace("[\"build\"]", "[\"" + std::string(127, 'r') + "\"]");
    replace("[\"old.txt\"", "[\"" + std::string(259, 'd') + "\"");
    // An offer appended at the end: a 19-byte label, a 999-byte run path and a 999-byte decline
    // event, each one byte under the length its refused case uses.
    text += "\n[[offers]]\nlabel = \"" + std::string(19, 'l') + "\"\nrun_path = \"" + std::string(999, 'p') +
            "\"\ndecline_event = \"" + std::string(999, 'v') + "\"\n";
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), text);
    const CommandResult r = run_compiler(p, scratch.path());
    // EXPECT, not ASSERT; values.at below throws if the dump lacks a name, which also fails the
    // test.
    EXPECT_EQ(r.exit_code, 0) << r.err;
    const auto values = compiled_values(p.source(), scratch.path());
    EXPECT_EQ(values.at("InstallDir").size(), 259u);
    EXPECT_EQ(values.at("OfferRunPath[0]").size(), 999u);
}

// --names-only (the uninstaller's build): the same data, and neither a
// resource script nor a compressed copy; with --out-rc as well it is a bad
// command line.
TEST(ManifestCompiler, NamesOnlyWritesTheDataAndNoPayload) {
    ScratchDir scratch;
    // lzma is set, yet --names-only writes no compressed copies.
    const Project p = small_project(scratch.path(), with_compression("lzma"));
    // No --out-rc: --names-only takes its place on the command line.
    const CommandResult r =
        run_command({kCompiler.string(), "--manifest", p.manifest.string(), "--built-dir", p.built.string(),
                     "--out-source", p.source().string(), "--names-only", "--depfile", p.depfile().string()},
                    scratch.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // Only the source and the depfile are written; no payload_lzma folder appears.
    EXPECT_EQ(files_in(p.out), (std::vector<std::string>{"manifest_data.cpp", "manifest_data.d"}));

    ScratchDir whole;
    const Project q = small_project(whole.path(), with_compression("lzma"));
    ASSERT_EQ(run_compiler(q, whole.path()).exit_code, 0);
    // A full build in another scratch folder must generate identical source, so the data holds no
    // path of either scratch folder and does not depend on the payload being written.
    EXPECT_EQ(read_file(p.source()), read_file(q.source()));

    const CommandResult both =
        run_command({kCompiler.string(), "--manifest", p.manifest.string(), "--built-dir", p.built.string(),
                     "--out-source", p.source().string(), "--names-only", "--out-rc", p.rc().string()},
                    scratch.path());
    // Exit code 2 marks a bad command line, as in BadCommandLineIsRefusedWithoutOutput; manifest
    // errors give 1.
    EXPECT_EQ(both.exit_code, 2);
    EXPECT_FALSE(fs::exists(p.rc()));
}

// A picture file's first bytes as the compiler reads them: a PNG's
// signature and IHDR size, a BMP's header, or a JPEG's start and one
// start-of-frame segment.
std::string png_header(unsigned width, unsigned height) {
    // The eight-byte PNG signature, then the IHDR chunk's length and type.
    std::string b = "\x89PNG\r\n\x1a\n";
    b += std::string("\0\0\0\x0dIHDR", 8);
    // Width, then height, each as four bytes with the most significant first, as PNG stores them;
    // for example 220 gives 00 00 00 DC.
    for (unsigned v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>(v >> shift & 0xFF);
    }
    // The five remaining IHDR field bytes end the header.
    return b + std::string("\x08\x06\0\0\0", 5);
}

std::string jpeg_header(unsigned width, unsigned height) {
    // Start of image, then a baseline start-of-frame segment, which stores height before width,
    // each with the high byte first, the reverse of png_header's order.
    return std::string("\xFF\xD8\xFF\xC0\x00\x11\x08", 7) + static_cast<char>(height >> 8) +
           static_cast<char>(height & 0xFF) + static_cast<char>(width >> 8) + static_cast<char>(width & 0xFF) +
           std::string("\x03\x01\x22\x00", 4);
}

// small.toml with its wizard's pictures in the folder "art" beside it.
std::string with_pictures() {
    // pictures = "art" goes on the line after text_welcome_note; BadPictures finds the key's line
    // number by that line's text.
    std::string text = small_manifest();
    const std::string key = "text_welcome_note = \"\"";
    return text.replace(text.find(key), key.size(), key + "\npictures = \"art\"");
}

// Like run_compiler, with --skin-dir added and no --depfile.
CommandResult run_compiler_with_skin(const Project& p, const fs::path& scratch, const fs::path& skin) {
    return run_command({kCompiler.string(), "--manifest", p.manifest.string(), "--built-dir", p.built.string(),
                        "--out-source", p.source().string(), "--out-rc", p.rc().string(), "--skin-dir", skin.string()},
                       scratch);
}

// A product's own picture takes the place of the skin's of its id, read
// from its copy beside the .rc; every other id keeps the skin's file.
TEST(ManifestCompiler, AProductsPicturesReplaceTheSkinsOneForOne) {
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), with_pictures());
    write_file(p.dir / "art" / "202.png", png_header(220, 35) + "own logo");
    write_file(p.dir / "art" / "233.jpg", jpeg_header(400, 300) + "own background");
    // The skin folder is never created, so the skin's ids appear in the .rc by path alone.
    const fs::path skin = scratch.path() / "skin";
    const CommandResult r = run_compiler_with_skin(p, scratch.path(), skin);
    ASSERT_EQ(r.exit_code, 0) << r.err;

    const std::string rc = read_file(p.rc());
    const fs::path copies = p.out / "wizard_pictures";
    // Every picture is declared with the PNG resource type whatever its format, as 233.jpg shows.
    EXPECT_NE(rc.find("202 PNG \"" + (copies / "202.png").string() + "\"\n"), std::string::npos) << rc;
    EXPECT_NE(rc.find("233 PNG \"" + (copies / "233.jpg").string() + "\"\n"), std::string::npos) << rc;
    EXPECT_NE(rc.find("201 PNG \"" + (skin / "201.png").string() + "\"\n"), std::string::npos) << rc;
    EXPECT_NE(rc.find("234 PNG \"" + (skin / "234.bmp").string() + "\"\n"), std::string::npos) << rc;
    EXPECT_EQ(read_file(copies / "202.png"), png_header(220, 35) + "own logo");
    // Only the product's own pictures are copied into wizard_pictures.
    EXPECT_EQ(files_in(copies), (std::vector<std::string>{"202.png", "233.jpg"}));
}

// One refused pictures folder; name becomes part of the test name.
struct BadPicture {
    std::string name;
    std::string file;  // in "art"; empty: no folder at all
    std::string bytes;
    std::string reason;
};

// Lets gtest print a parameter by its name instead of by its bytes.
void PrintTo(const BadPicture& c, std::ostream* out) { *out << c.name; }

class BadPictures : public testing::TestWithParam<BadPicture> {};

// Each is refused at the pictures key, with the file and the reason, and
// nothing is written.
TEST_P(BadPictures, AreRefusedAtThePicturesKey) {
    const BadPicture& c = GetParam();
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), with_pictures());
    // An empty file name leaves art uncreated, which is the NoFolder case.
    if (!c.file.empty()) write_file(p.dir / "art" / c.file, c.bytes);
    const CommandResult r = run_compiler_with_skin(p, scratch.path(), scratch.path() / "skin");
    EXPECT_EQ(r.exit_code, 1);
    // The key's own line: the one after the welcome note's.
    const std::vector<std::string> lines = lines_of(with_pictures());
    // Vector indices start at 0 and the manifest's line numbers at 1, hence the + 1.
    const size_t line = std::find(lines.begin(), lines.end(), "pictures = \"art\"") - lines.begin() + 1;
    // The message is spelled path:line: and then the text.
    EXPECT_NE(r.err.find(p.manifest.string() + ":" + std::to_string(line) + ":"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("error: wizard.pictures \"art\": " + c.reason), std::string::npos) << r.err;
    // Nothing is left in out, not even copies of other pictures.
    EXPECT_TRUE(files_in(p.out).empty());
}

// 202 must be a 220 x 35 PNG and 233 a .jpg; 203 is refused for its name, while 226 is a wizard
// picture's name and is refused for its bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadPictures,
    testing::Values(BadPicture{"NoFolder", "", "", "is not a folder beside the manifest"},
                    BadPicture{"WrongSize", "202.png", png_header(200, 35),
                               "202.png: is 200 x 35 pixels; picture 202 (the logo) is 220 x 35"},
                    BadPicture{"WrongKind", "202.png", jpeg_header(220, 35),
                               "202.png: is not a PNG picture, which picture 202 (the logo) is"},
                    BadPicture{"NoSuchPicture", "203.png", png_header(10, 10), "203.png: not a wizard picture's name"},
                    BadPicture{"WrongExtension", "233.png", png_header(400, 300),
                               "233.png: not a wizard picture's name; each is named <id>.jpg"},
                    BadPicture{"NotAPicture", "226.png", "hello", "226.png: is not a PNG picture"}),
    [](const testing::TestParamInfo<BadPicture>& info) { return info.param.name; });

// --out-rc is missing without --names-only: the usage text comes with exit 2, before anything is
// written.
TEST(ManifestCompiler, BadCommandLineIsRefusedWithoutOutput) {
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), small_manifest());
    const CommandResult r = run_command({kCompiler.string(), "--manifest", p.manifest.string(), "--built-dir",
                                         p.built.string(), "--out-source", p.source().string()},
                                        scratch.path());
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    EXPECT_TRUE(files_in(p.out).empty());
}

// One bad manifest: small.toml with some texts replaced and some appended.
struct BadCase {
    std::string name;
    // Each pair replaces only the first occurrence of its text, in order, so a later pair can
    // match text an earlier one put in.
    std::vector<std::pair<std::string, std::string>> replace;
    // Added at the very end, after all replacements.
    std::string append;
    std::string entry;   // how stderr names the entry
    std::string reason;  // part of the reason stderr gives
};

// n copies of s; for n of 0 or less the result is "".
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Starts with a newline so the table header stands on a line of its own even if the text before it
// lacks a final newline.
std::string offer(const std::string& fields) { return "\n[[offers]]\n" + fields + "\n"; }

// A complete offer, used where a case needs valid offers beside a bad one.
const std::string kOfferFields = "label = \"L\"\nrun_path = \"o.exe\"\ndecline_event = \"e\"";

// Each case is small.toml with one mistake. Size cases sit one byte past what
// LargestTextsThatFitTheirFieldsAreAccepted takes: 15 bytes of "{PROGRAMFILES}/" plus 245 make 260
// where 259 fit; 30 Han characters at two bytes make 60, which with ".lnk" and a terminator exceed
// 64; 64 of them make 128 for the display name; 100 letters are 100 UTF-16 units against 99.
std::vector<BadCase> bad_cases() {
    // Entries name a key by table and index from 0: payload[4] is the entry a case inserts after
    // small.toml's four, and offers[5] is the sixth of six appended offers, one over the limit of
    // 5. Entry and reason are matched as substrings.
    return {
        {"UnmappableCharacter",
         {{"shortcut_name = \"澈禾\"", "shortcut_name = \"澈\\u014B\""}},
         "",
         "product.shortcut_name \"澈ŋ\"",
         "code page 936 has no character U+014B"},
        {"CharacterBeyondBmp",
         {{"\"old.txt\"", "\"old🙂.txt\""}},
         "",
         "tables.delete_list[0] \"old🙂.txt\"",
         "code page 936 has no character U+1F642"},
        {"NulInText",
         {{"window_title = \"Sample\"", "window_title = \"Sam\\u0000ple\""}},
         "",
         "product.window_title",
         "contains a NUL character"},
        {"InstallDirTooLong",
         {{"\"{PROGRAMFILES}/Sample\"", "\"{PROGRAMFILES}/" + std::string(245, 'a') + "\""}},
         "",
         "product.install_dir",
         "is 260 bytes in code page 936; InstallDir (260 bytes) holds at most 259"},
        {"ShortcutNameTooLongForRecord",
         {{"shortcut_name = \"澈禾\"", "shortcut_name = \"" + repeated("澈", 30) + "\""}},
         "",
         "product.shortcut_name",
         "is 60 bytes in code page 936; with \".lnk\" it must fit the 64-byte"},
        {"DisplayNameTooLongForRecord",
         {{"product_display_name = \"澈禾\"", "product_display_name = \"" + repeated("禾", 64) + "\""}},
         "",
         "product.product_display_name",
         "is 128 bytes in code page 936; the display-name field"},
        {"DisplayNameTooManyUtf16Units",
         {{"product_display_name = \"澈禾\"", "product_display_name = \"" + std::string(100, 'n') + "\""}},
         "",
         "product.product_display_name",
         "is 100 UTF-16 units; the Uninstall key name holds at most 99"},
        {"DisplayNameWithBackslash",
         {{"product_display_name = \"澈禾\"", "product_display_name = \"a\\\\b\""}},
         "",
         "product.product_display_name",
         "it is a registry key name"},
        {"DisplayNameWithAFolderCharacter",
         {{"product_display_name = \"澈禾\"", "product_display_name = \"a:b\""}},
         "",
         "product.product_display_name",
         "it names a folder and a file"},
        {"OfferRunPathLeavesTheFolder",
         {},
         offer("label = \"L\"\nrun_path = \"tools/../../evil.exe /quiet\"\ndecline_event = \"e\""),
         "offers[0].run_path",
         "names \"..\""},
        {"EventTooLong",
         {{"\"build/2 startinstall\"", "\"" + std::string(260, 'e') + "\""}},
         "",
         "product.start_install_event",
         "is 260 bytes in code page 936; a 260-byte buffer"},
        {"TableEntryTooLong",
         {{"[\"old.txt\"", "[\"" + std::string(260, 'd') + "\""}},
         "",
         "tables.delete_list[0]",
         "is 260 bytes in code page 936; a table entry (260 bytes)"},
        {"RecordEntryTooLong",
         {{"[\"build\"]", "[\"" + std::string(128, 'r') + "\"]"}},
         "",
         "tables.uninstall_record_list[0]",
         "an uninstall-record entry field (128 bytes)"},
        {"OfferLabelTooLong",
         {},
         offer("label = \"" + std::string(20, 'l') + "\"\nrun_path = \"o.exe\"\ndecline_event = \"e\""),
         "offers[0].label",
         "is 20 bytes in code page 936; OfferLabel (20 bytes)"},
        {"OfferRunPathTooLong",
         {},
         offer("label = \"L\"\nrun_path = \"" + std::string(1000, 'p') + "\"\ndecline_event = \"e\""),
         "offers[0].run_path",
         "OfferRunPath (1000 bytes)"},
        {"UnknownPayloadCompression",
         {{"collector_url = \"\"", "collector_url = \"\"\npayload_compression = \"bzip2\""}},
         "",
         "settings.payload_compression",
         "must be one of \"none\", \"zlib\", \"lzma\", not \"bzip2\""},
        {"PayloadCompressionNotAString",
         {{"collector_url = \"\"", "collector_url = \"\"\npayload_compression = true"}},
         "",
         "settings.payload_compression",
         "must be a string, not true or false"},
        {"OfferAfterEmptySlot",
         {},
         offer("enabled = false\nlabel = \"\"\nrun_path = \"\"\ndecline_event = \"\"") + offer(kOfferFields),
         "offers[1]",
         "follows the empty slot offers[0]"},
        {"SixOffers", {}, repeated(offer(kOfferFields), 6), "offers[5]", "more than 5 offers"},
        {"MissingPayloadSource",
         {{"\"docs/readme.txt\"", "\"docs/missing.txt\""}},
         "",
         "tables.payload[1] \"docs/missing.txt\"",
         "missing source: "},
        {"MissingBuiltProgram",
         {{"built = \"app.exe\"", "built = \"absent.exe\""}},
         "",
         "tables.payload[0] \"app.exe\"",
         "a program the build makes"},
        {"DuplicatePathDifferingInCase",
         {{"\"logo.png\",", "\"logo.png\",\n    { path = \"APP.EXE\", built = \"app.exe\" },"}},
         "",
         "tables.payload[4] \"APP.EXE\"",
         "duplicate: Windows sees the same file as tables.payload[0] \"app.exe\""},
        {"DotDotComponent",
         {{"\"docs/readme.txt\"", "\"docs/../readme.txt\""}},
         "",
         "tables.payload[1] \"docs/../readme.txt\"",
         "has a \"..\" component"},
        {"DrivePath", {{"\"logo.png\"", "\"C:/x.png\""}}, "", "tables.payload[3] \"C:/x.png\"", "names a drive"},
        {"LeadingSlash", {{"\"logo.png\"", "\"/x.png\""}}, "", "tables.payload[3] \"/x.png\"", "starts with \"/\""},
        {"LeadingBackslash",
         {{"\"logo.png\"", "\"\\\\x.png\""}},
         "",
         "tables.payload[3] \"\\\\x.png\"",
         "uses \"\\\" as separator"},
        {"BackslashSeparator",
         {{"\"docs/readme.txt\"", "\"docs\\\\readme.txt\""}},
         "",
         "tables.payload[1] \"docs\\\\readme.txt\"",
         "uses \"\\\" as separator"},
        {"CharacterWindowsRefuses",
         {{"\"logo.png\"", "\"logo?.png\""}},
         "",
         "tables.payload[3] \"logo?.png\"",
         "contains '?'"},
        {"FileAndFolderAtOnce",
         {{"\"logo.png\",", "\"logo.png\",\n    { path = \"DOCS\", content = false },"}},
         "",
         "tables.payload[1] \"docs/readme.txt\"",
         "lies in the folder tables.payload[4] \"DOCS\""},
        {"BuiltWithoutContent",
         {{"{ path = \"data/empty.db\", content = false }",
           "{ path = \"data/empty.db\", built = \"app.exe\", content = false }"}},
         "",
         "tables.payload[2]",
         "has both built = ... and content = false"},
        {"DeleteListLeavesInstallFolder",
         {{"\"old.txt\"", "\"../old.txt\""}},
         "",
         "tables.delete_list[0] \"../old.txt\"",
         "has a \"..\" component"},
        {"ProtocolPageOverHttp",
         {{"protocol_page_url = \"\"", "protocol_page_url = \"http://www.sample.example/agreement.html\""}},
         "",
         "product.protocol_page_url",
         "must be an https:// address"},
        {"UnknownKey", {{"shortcut_name =", "shortcut_nmae ="}}, "", "product.shortcut_nmae", "unknown key"},
        {"UnknownTable", {}, "\n[switchs]\nhide_autorun_option = true\n", "switchs", "unknown key"},
        {"UnknownPayloadKey",
         {{"built = \"app.exe\"", "bulit = \"app.exe\""}},
         "",
         "tables.payload[0].bulit",
         "unknown key"},
        {"MissingKey", {{"publisher = \"Sample\"\n", ""}}, "", "settings.publisher", "missing"},
        {"WrongType",
         {{"create_shortcuts = true", "create_shortcuts = 1"}},
         "",
         "product.create_shortcuts",
         "must be true or false, not an integer"},
        {"TomlSyntax", {{"[tables]", "[tables"}}, "", "TOML syntax", "expected ']'"},
        // [names]: the programs the installer starts and links are payload
        // files of the install folder itself; the keys and values it writes
        // and the uninstaller removes have their forms.
        {"ProgramNotInPayload",
         {{"program = \"app.exe\"", "program = \"quill.exe\""}},
         "",
         "names.program \"quill.exe\"",
         "is not in tables.payload"},
        {"ProgramInstalledEmpty",
         {{"program = \"app.exe\"", "program = \"EMPTY.exe\""},
          {"\"data/empty.db\", content = false", "\"empty.exe\", content = false"}},
         "",
         "names.program \"EMPTY.exe\"",
         "installed empty (content = false)"},
        {"ProgramInAFolder",
         {{"program = \"app.exe\"", "program = \"docs/readme.txt\""}},
         "",
         "names.program \"docs/readme.txt\"",
         "a file of the install folder itself"},
        {"RepairProgramNotInPayload",
         {{"repair_link = \"\"", "repair_link = \"修复\""}, {"repair_program = \"\"", "repair_program = \"fix.exe\""}},
         "",
         "names.repair_program \"fix.exe\"",
         "is not in tables.payload"},
        {"RepairLinkWithoutProgram",
         {{"repair_link = \"\"", "repair_link = \"修复\""}},
         "",
         "names.repair_link \"修复\"",
         "set both, or both to \"\""},
        {"RepairLinkWithASeparator",
         {{"repair_link = \"\"", "repair_link = \"a/b\""}, {"repair_program = \"\"", "repair_program = \"app.exe\""}},
         "",
         "names.repair_link \"a/b\"",
         "file names cannot hold"},
        {"RegistryKeyWithoutMaker",
         {{"registry_key = \"SOFTWARE\\\\Sample Maker\\\\Sample\"", "registry_key = \"SOFTWARE\\\\Sample\""}},
         "",
         "names.registry_key \"SOFTWARE\\\\Sample\"",
         "must be SOFTWARE\\<maker>\\<product>"},
        {"RegistryKeyOutsideSoftware",
         {{"registry_key = \"SOFTWARE\\\\Sample Maker\\\\Sample\"", "registry_key = \"SYSTEM\\\\Maker\\\\Sample\""}},
         "",
         "names.registry_key \"SYSTEM\\\\Maker\\\\Sample\"",
         "must be SOFTWARE\\<maker>\\<product>"},
        {"RegistryKeyWithAnEmptyPart",
         {{"registry_key = \"SOFTWARE\\\\Sample Maker\\\\Sample\"",
           "registry_key = \"SOFTWARE\\\\Maker\\\\Sample\\\\\""}},
         "",
         "names.registry_key",
         "must be SOFTWARE\\<maker>\\<product>"},
        {"RegistryValueWithABackslash",
         {{"registry_value = \"path\"", "registry_value = \"a\\\\b\""}},
         "",
         "names.registry_value \"a\\\\b\"",
         "it is a registry value name"},
        {"EmptyRunValue",
         {{"run_value = \"sample\"", "run_value = \"\""}},
         "",
         "names.run_value \"\"",
         "must not be empty"},
        {"EmptyNotice",
         {{"text_already_running = \"Sample setup is already running\"", "text_already_running = \"\""}},
         "",
         "wizard.text_already_running \"\"",
         "must not be empty"},
        {"WizardTextTooLong",
         {{"text_installing = \"Installing Sample\"", "text_installing = \"" + repeated("安", 260) + "\""}},
         "",
         "wizard.text_installing",
         "is 260 UTF-16 units; at most 259"},
        {"NamesMissing", {{"[names]", "[names_]"}}, "", "names", "missing; this key is required"},
        // Characters the TOML parser cannot take raw, wherever they stand.
        {"RawCharacterAfterValue",
         {{"create_shortcuts = true", "create_shortcuts = true\u00a7"}},
         "",
         "manifest text",
         "the character U+00A7 must be written as the escape \\u00A7"},
        {"RawCharacterInBareValue",
         {{"\"https://www.sample.example/\"", "1\"https://\u00e9\""}},
         "",
         "manifest text",
         "the character U+00E9 must be written as the escape \\u00E9"},
        {"RawCharacterAfterLineEndingBackslash",
         {{"window_title = \"Sample\"", "window_title = \"\"\"Sam\\\n  \u00a7ple\"\"\""}},
         "",
         "manifest text",
         "the character U+00A7 must be written"},
        {"RawCharacterInString",
         {{"window_title = \"Sample\"", "window_title = \"\u300cSample\u300d\""}},
         "",
         "manifest text",
         "the character U+300C must be written as the escape \\u300C"},
        {"RawCharacterInComment", {}, "# \u00b7\n", "manifest text", "the character U+00B7"},
    };
}

// Test names and failure messages show a case by its name.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

// Every case runs twice: once over earlier outputs and once into an empty output folder.
class BadManifest : public testing::TestWithParam<BadCase> {};

std::string bad_manifest_text(const BadCase& c) {
    std::string text = small_manifest();
    for (const auto& [from, to] : c.replace) {
        const size_t at = text.find(from);
        // EXPECT, not ASSERT, so the helper can still return a string; an unmatched pair is
        // skipped, since replace at npos would throw.
        EXPECT_NE(at, std::string::npos) << "small.toml has no " << from;
        if (at != std::string::npos) {
            text.replace(at, from.size(), to);
        }
    }
    return text + c.append;
}

// The checks both tests share: exit 1, the manifest's path followed by ':', the entry and the
// reason as substrings, and the closing note that nothing was written.
void expect_refused(const BadCase& c, const Project& p, const CommandResult& r) {
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find(p.manifest.string() + ":"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.entry), std::string::npos) << "entry " << c.entry << " in:\n" << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << "reason " << c.reason << " in:\n" << r.err;
    EXPECT_NE(r.err.find("no output written"), std::string::npos) << r.err;
}

TEST_P(BadManifest, IsRefusedByNameAndLeavesEarlierOutputsUntouched) {
    const BadCase& c = GetParam();
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), bad_manifest_text(c));
    // Earlier outputs exist before the run, and a refusal must leave each of them byte for byte as
    // it was.
    write_file(p.source(), "earlier source\n");
    write_file(p.rc(), "earlier rc\n");
    write_file(p.depfile(), "earlier depfile\n");

    expect_refused(c, p, run_compiler(p, scratch.path()));
    EXPECT_EQ(read_file(p.source()), "earlier source\n");
    EXPECT_EQ(read_file(p.rc()), "earlier rc\n");
    EXPECT_EQ(read_file(p.depfile()), "earlier depfile\n");
    // The listing shows that no temporary file was left beside them.
    EXPECT_EQ(files_in(p.out), (std::vector<std::string>{"manifest_data.cpp", "manifest_data.d", "payload.rc"}));
}

TEST_P(BadManifest, IsRefusedWithoutCreatingAnyOutput) {
    const BadCase& c = GetParam();
    ScratchDir scratch;
    const Project p = small_project(scratch.path(), bad_manifest_text(c));
    expect_refused(c, p, run_compiler(p, scratch.path()));
    // Not even an empty output file may be created.
    EXPECT_TRUE(files_in(p.out).empty());
}

// Test names come from each case's name, so the names must be unique and made only of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, BadManifest, testing::ValuesIn(bad_cases()),
                         [](const testing::TestParamInfo<BadCase>& info) { return info.param.name; });

}  // namespace
