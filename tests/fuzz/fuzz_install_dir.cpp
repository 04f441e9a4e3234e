// The install-folder byte passes on any folder text, environment value and
// current folder (code page 936 bytes, double-byte characters whose second
// byte is "\" included). Input: three texts separated by NUL bytes, the first
// the folder; a fourth part's first byte, when present, makes the lookups
// fail. Every pass keeps the 260-byte buffer terminated, and the separator
// passes never touch a "\" that is the second byte of a double-byte
// character.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/install_dir.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

struct Machine {
    std::string variable, current;
    bool fails = false;
};

// GetEnvironmentVariableA and GetCurrentDirectoryA: bytes written without
// terminator, 0 on failure, the bytes needed (terminator included) when the
// buffer is too small.
uint32_t Answer(const std::string& text, bool fails, char* out, uint32_t outBytes) {
    if (fails) return 0;
    if (text.size() + 1 > outBytes) return static_cast<uint32_t>(text.size() + 1);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<uint32_t>(text.size());
}

uint32_t LookupVariable(const char*, char* out, uint32_t outBytes, void* context) {
    const Machine& machine = *static_cast<const Machine*>(context);
    return Answer(machine.variable, machine.fails, out, outBytes);
}

uint32_t CurrentDirectory(char* out, uint32_t outBytes, void* context) {
    const Machine& machine = *static_cast<const Machine*>(context);
    return Answer(machine.current, machine.fails, out, outBytes);
}

bool Terminated(const DirBytes& dir) { return std::memchr(dir, 0, kNameBytes) != nullptr; }

// Index of every byte that is the second byte of a double-byte character.
std::vector<size_t> TrailBytes(const char* text, size_t length) {
    std::vector<size_t> trails;
    for (size_t i = 0; i < length; ++i) {
        if (IsLeadByte936(static_cast<unsigned char>(text[i])) && i + 1 < length) trails.push_back(++i);
    }
    return trails;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 4) {
            parts.emplace_back();
        } else {
            parts.back().push_back(static_cast<char>(data[i]));
        }
    }
    parts.resize(4);
    Machine machine{parts[1], parts[2], !parts[3].empty()};

    // InstallDir as every writer leaves it (StoreDir, the compiled-in
    // manifest): any bytes, terminated within its 260.
    DirBytes dir;
    std::memset(dir, 0, sizeof dir);
    std::memcpy(dir, parts[0].data(), parts[0].size() < kNameBytes ? parts[0].size() : kNameBytes - 1);

    DirBytes copy;
    std::memcpy(copy, dir, sizeof dir);
    copy[kNameBytes - 1] = 0;
    ReplaceUnmappable(copy);
    FUZZ_CHECK(Terminated(copy) && std::memchr(copy, '?', DirLength(copy)) == nullptr);
    StoreDir(copy, parts[0].c_str());
    FUZZ_CHECK(Terminated(copy));

    const DirEnvironment environment{LookupVariable, CurrentDirectory, &machine};
    ResolveInstallDirWith(dir, "C:\\program files\\kavrin", environment);
    FUZZ_CHECK(Terminated(dir));

    const std::string resolved(dir, DirLength(dir));
    DirBytes backslashForm;
    NormalizeInstallDirBytes(dir, backslashForm);
    FUZZ_CHECK(Terminated(dir) && Terminated(backslashForm));
    const std::string normalized(dir, DirLength(dir));
    for (size_t i : TrailBytes(resolved.c_str(), DirLength(backslashForm))) {
        if (resolved[i] != '\\') continue;
        FUZZ_CHECK(normalized[i] == '\\' && backslashForm[i] == '\\');
    }
    // Every separator is "\" in the backslash form (a "/" after a lead byte
    // is not a separator but half of a character, even a malformed one).
    const std::vector<size_t> trails = TrailBytes(backslashForm, DirLength(backslashForm));
    for (size_t i = 0, next = 0; i < DirLength(backslashForm); ++i) {
        const bool trail = next < trails.size() && trails[next] == i;
        next += trail ? 1 : 0;
        FUZZ_CHECK(trail || backslashForm[i] != '/');
    }
    EndsWithSeparator(backslashForm, DirLength(backslashForm));

    FinalizeInstallDirBytes(dir);
    FUZZ_CHECK(Terminated(dir));
    const std::string finalized(dir, DirLength(dir));
    for (size_t i : TrailBytes(normalized.c_str(), normalized.size())) {
        if (normalized[i] == '\\') FUZZ_CHECK(i < finalized.size() && finalized[i] == '\\');
    }
    return 0;
}
