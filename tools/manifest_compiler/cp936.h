// Conversion of manifest texts from UTF-8 to code page 936 (GBK), the code
// page of every narrow text the installer carries.
#pragma once

#include <string>
#include <string_view>

struct Cp936Result {
    bool ok = false;
    std::string bytes;   // the code page 936 form when ok
    std::string reason;  // why not, naming the character, when !ok
};

// Refuses any character code page 936 has no form for (no transliteration,
// no best-fit replacement: a silently changed file name or registry key is
// worse than a build error), and any text that does not come back unchanged
// from code page 936, so the installer's MultiByteToWideChar(936) gives back
// exactly what the manifest says.
Cp936Result utf8_to_cp936(std::string_view utf8);
