/*
 * Implements the test helpers: a scratch folder made by mkdtemp and removed recursively,
 * whole-file binary reads and writes, shell commands with output captured through files, and byte
 * display and line splitting. run_command builds on shell_quoted and read_file and reuses fixed
 * file names in the scratch folder, so concurrent calls must not share one folder.
 */
#include "tests/host/manifest_compiler/manifest_test_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

ScratchDir::ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "manifest test XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so pattern then holds the created path.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed for " + pattern);
    }
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // The error_code overload keeps the destructor from throwing; removal failures are ignored.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void write_file(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

std::string shell_quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) {
        if (c == '\'') {
            // Closes the quote, adds an escaped quote and reopens, so it's becomes 'it'\''s'.
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

CommandResult run_command(const std::vector<std::string>& args, const fs::path& scratch) {
    const fs::path out_file = scratch / "command.stdout";
    const fs::path err_file = scratch / "command.stderr";
    std::string line;
    for (const std::string& arg : args) {
        line += shell_quoted(arg) + ' ';
    }
    line += ">" + shell_quoted(out_file.string()) + " 2>" + shell_quoted(err_file.string());
    const int status = std::system(line.c_str());
    CommandResult result;
    // A command ended by a signal reports -1.
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // This throws if the shell never created the redirect file.
    result.out = read_file(out_file);
    result.err = read_file(err_file);
    fs::remove(out_file);
    fs::remove(err_file);
    return result;
}

std::string shown_bytes(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        // The backslash is escaped too, so a literal \x41 in the input shows as \x5Cx41.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops only the '\n', and a last line without one is still kept, so "a\nb" gives two
    // lines.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}
