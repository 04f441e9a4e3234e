/*
 * Applies the portable install-folder rules to fixed 260-byte code page 936 buffers.
 * ResolveInstallDirWith expands a leading "{NAME}" and makes the folder absolute through the
 * DirEnvironment callbacks. NormalizeInstallDirBytes then makes the "/" form with a final "/", and
 * FinalizeInstallDirBytes turns that into the "\" form without one.
 */
#include "engine/install_dir.h"

#include "platform/bounded_string.h"

namespace {

using DirText = BoundedString<char, kNameBytes>;

void ReplaceAll(DirBytes& dir, char from, char to) {
    // "/" never occurs as a trail byte (they start at 0x40), so a plain pass
    // over every byte is exact.
    for (char& c : dir) {
        if (c == from) c = to;
    }
}

void FillZero(DirBytes& dir) {
    for (char& c : dir) c = 0;
}

}  // namespace

size_t DirLength(const DirBytes& dir) {
    size_t n = 0;
    while (n < kNameBytes - 1 && dir[n] != 0) ++n;
    return n;
}

size_t ReplaceUnmappable(char* text) {
    size_t n = 0;
    for (; text[n] != 0; ++n) {
        if (text[n] == '?') text[n] = ' ';
    }
    return n;
}

bool StoreDir(DirBytes& dir, const char* text) {
    const size_t length = TextLength(text);
    // Checked before FillZero, so a text of 260 bytes or more leaves dir untouched.
    if (length >= kNameBytes) return false;
    FillZero(dir);
    for (size_t i = 0; i < length; ++i) dir[i] = text[i];
    return true;
}

void ResolveInstallDirWith(DirBytes& dir, const char* fallback, const DirEnvironment& environment) {
    ReplaceAll(dir, '/', '\\');

    // Example: "{PROGRAMFILES}\kavrin" with PROGRAMFILES set to "C:\Program Files" gives close 13,
    // tail 15 and "C:\Program Files\kavrin".
    if (dir[0] == '{') {
        const size_t length = DirLength(dir);
        size_t close = 1;
        while (close < length && dir[close] != '}') ++close;

        DirText resolved;
        bool usable = close < length;
        if (usable) {
            DirText name;
            char value[kNameBytes] = {};
            usable = name.append(dir + 1, close - 1);
            const uint32_t got =
                usable ? environment.lookupVariable(name.c_str(), value, kNameBytes, environment.context) : 0;
            // A result of kNameBytes or more is the size the value needs, not the bytes written,
            // so it counts as too long; 0 means the variable is not set.
            usable = got != 0 && got < kNameBytes;
            // The tail follows the closing brace and the separator after it.
            size_t tail = close + 1;
            if (tail < length && dir[tail] == '\\') ++tail;
            if (usable) {
                usable = resolved.append(value) &&
                         (EndsWithSeparator(value, resolved.size()) || resolved.push_back('\\')) &&
                         resolved.append(dir + tail, length - tail);
            }
        }
        StoreDir(dir, usable ? resolved.c_str() : fallback);
    }

    // Only a second byte of ":" counts as absolute here; when the joined form does not fit, dir
    // stays relative.
    if (dir[1] != ':') {
        char current[kNameBytes] = {};
        const uint32_t got = environment.currentDirectory(current, kNameBytes, environment.context);
        if (got == 0 || got >= kNameBytes) return;
        DirText absolute;
        if (JoinPath(current, dir, absolute)) {
            StoreDir(dir, absolute.c_str());
        }
    }
}

size_t TrimTrailingBlanks(DirBytes& dir) {
    size_t length = DirLength(dir);
    while (length > 1 && dir[length - 1] == ' ') dir[--length] = 0;
    return length;
}

void NormalizeInstallDirBytes(DirBytes& dir, DirBytes& backslashForm) {
    const size_t length = TrimTrailingBlanks(dir);

    FillZero(backslashForm);
    for (size_t i = 0; i < length; ++i) {
        const char c = dir[i];
        backslashForm[i] = c;
        // A lead byte takes its trail byte along unchanged, so a trail byte 0x5C is never made a
        // separator; a lead byte at the very end stands alone.
        if (IsLeadByte936(static_cast<unsigned char>(c)) && i + 1 < length) {
            backslashForm[i + 1] = dir[i + 1];
            ++i;
        } else if (c == '\\' || c == '/') {
            dir[i] = '/';
            backslashForm[i] = '\\';
        }
    }
    // The separator takes the terminator's place: a new terminator follows,
    // whatever a longer earlier text left after it.
    if (length > 0 && dir[length - 1] != '/' && length + 1 < kNameBytes) {
        dir[length] = '/';
        dir[length + 1] = 0;
    }
}

void FinalInstallDirBytes(const DirBytes& runDir, DirBytes& finalForm) {
    DirBytes backslashForm;
    for (size_t i = 0; i < kNameBytes; ++i) finalForm[i] = runDir[i];
    NormalizeInstallDirBytes(finalForm, backslashForm);
    FinalizeInstallDirBytes(finalForm);
}

void FinalizeInstallDirBytes(DirBytes& dir) {
    ReplaceAll(dir, '/', '\\');
    const size_t length = DirLength(dir);
    // "D:\" keeps its separator: "D:" would be the current folder on D.
    const bool driveRoot = length == 3 && dir[1] == ':';
    // Only one final separator goes: "C:/A B/" ends as "C:\A B", and "D:/" ends as "D:\".
    if (length > 0 && !driveRoot && EndsWithSeparator(dir, length)) dir[length - 1] = 0;
}
