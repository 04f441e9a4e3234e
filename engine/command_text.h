// Building command lines and paths in code page 936. Portable.
#pragma once

#include "engine/install_manifest.h"
#include "platform/bounded_string.h"
#include "platform/quoted_argument.h"

using NarrowText = BoundedString<char, kNameBytes>;

// folder + "\" + command, where command is a program name and, after its
// first blank, its arguments. The program path is put in double quotes when
// it contains a blank, so Windows cannot take "C:\Program" for the program.
// False (out unchanged) when the result does not fit, or when the folder
// holds a double quote, which would end the quoting early.
template <size_t N>
bool AppendQuotedCommand(BoundedString<char, N>& out, const char* folder, char separator, const char* command) {
    for (const char* p = folder; *p != 0; ++p) {
        if (*p == '"') return false;
    }
    const size_t before = out.size();
    size_t programLength = 0;
    while (command[programLength] != 0 && command[programLength] != ' ') ++programLength;
    const bool blank = ContainsBlank(folder);
    const bool ok = (!blank || out.push_back('"')) && out.append(folder) && out.push_back(separator) &&
                    out.append(command, programLength) && (!blank || out.push_back('"')) &&
                    out.append(command + programLength);
    if (!ok) out.truncate(before);
    return ok;
}
