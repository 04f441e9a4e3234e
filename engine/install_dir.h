// Install-folder byte rules. Portable: the Windows side (install_dir_win.cpp)
// supplies the environment, the current folder and the code-page conversion.
//
// An install folder (the manifest's configured InstallDir, a run's folder, the
// worker's forms of it) is a 260-byte code page 936 buffer. The separator
// passes here walk the text character by character (platform/lead_byte.h), so
// the trail byte of a double-byte character is never taken for a separator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/install_manifest.h"
#include "platform/join_path.h"
#include "platform/lead_byte.h"

using DirBytes = char[kNameBytes];

// Length of a NUL-terminated text within a 260-byte buffer (259 at most: the
// last byte is treated as a terminator).
size_t DirLength(const DirBytes& dir);

// Every "?" becomes a blank (the conversion from UTF-16 writes "?" for a
// character code page 936 cannot hold). Returns the text's length in bytes.
size_t ReplaceUnmappable(char* text);

// What ResolveInstallDir asks of the system, as callbacks so the rules can be
// tested away from Windows. Both return what the Windows narrow calls return:
// the bytes written without terminator, 0 on failure, or the bytes needed
// (terminator included) when the buffer is too small.
struct DirEnvironment {
    uint32_t (*lookupVariable)(const char* name, char* out, uint32_t outBytes, void* context);
    uint32_t (*currentDirectory)(char* out, uint32_t outBytes, void* context);
    void* context;
};

// Expands a leading "{NAME}" from the environment and makes the folder
// absolute. A missing or unusable variable (not set, longer than 259 bytes,
// no closing brace, a result over 259 bytes) gives `fallback`. A relative
// folder whose absolute form would not fit stays relative (Windows resolves it
// against the same current folder). Never writes past the buffer.
void ResolveInstallDirWith(DirBytes& dir, const char* fallback, const DirEnvironment& environment);

// Overwrites the blanks at the end of `dir` with NUL, never its first byte.
// Answers the length left. (A blank is never a trail byte in code page 936.)
size_t TrimTrailingBlanks(DirBytes& dir);

// First step of the install worker: trailing blanks trimmed (the first byte
// never), separators made "/" in `dir`, with a trailing "/" appended when it
// fits; `backslashForm` receives the same text with "\" separators and no
// separator added.
void NormalizeInstallDirBytes(DirBytes& dir, DirBytes& backslashForm);

// Before registration: "\" separators, no trailing separator.
void FinalizeInstallDirBytes(DirBytes& dir);

// What the worker makes of a run's folder by the two steps above: the form it
// registered, for what comes after it (starting the product).
void FinalInstallDirBytes(const DirBytes& runDir, DirBytes& finalForm);

// The worker's forms of the run's folder, each made once (NormalizeInstallDir
// and FinalizeInstallDir, engine/install_dir_win.h) and each a type of its
// own, so that no step can be handed the other form.
struct SlashInstallDir {  // "/" separators and a final "/": the payload, the delete list, the reports
    DirBytes text;
};
struct FinalInstallDir {  // "\" separators, no final one: registration, links, started programs
    DirBytes text;
};

// Copies text into dir, zero-filling the rest. False (dir unchanged) when the
// text does not fit 259 bytes.
bool StoreDir(DirBytes& dir, const char* text);
