// Helpers for the manifest compiler's tests: a scratch folder, whole-file
// reads and writes, and running programs through the shell.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A fresh folder under the system temporary folder, removed with everything
// in it when the object goes. Its name contains a blank on purpose: every
// path the compiler writes must survive one.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string read_file(const fs::path& file);
void write_file(const fs::path& file, const std::string& content);  // creates parent folders

// Quotes one argument for /bin/sh.
std::string shell_quoted(const std::string& arg);

struct CommandResult {
    int exit_code = -1;
    std::string out;
    std::string err;
};

// Runs `args` (program first) with stdout and stderr captured through files
// in `scratch`.
CommandResult run_command(const std::vector<std::string>& args, const fs::path& scratch);

// A text whose bytes are shown readably: printable ASCII as itself, anything
// else as \xHH, for comparing byte strings in test failures.
std::string shown_bytes(const std::string& bytes);

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);
