// Command-line grammar of the installer. Portable: no Windows header.
//
// Positions count from 0 (the program path). The switch in position 1 is
// "/verysilent" or "/s", compared without regard to ASCII letter case.
#pragma once

#include <cstdint>

enum class RunForm {
    SilentFull,           // 6 arguments: program, switch, any, folder, launch, shortcuts
    SilentWithLaunch,     // 5 arguments: program, switch, any, folder, launch
    SilentFolderOnly,     // 4 arguments: program, switch, any, folder
    SilentByBuildSwitch,  // anything else while SilentByDefault is set
    SilentSwitchOnly,     // 2, 3 or 7+ arguments with a switch in position 1
    Wizard,               // everything else
};

constexpr int kFolderArgument = 3;
constexpr int kLaunchArgument = 4;
constexpr int kShortcutsArgument = 5;

bool IsSilentSwitch(const char16_t* argument);

// Chooses the form; the forms are tried in the order of the enumeration.
RunForm ClassifyCommandLine(int argc, const char16_t* const* argv, bool silentByDefault);

// Decimal conversion with the C library's wide-string rules: leading white
// space, an optional sign, digits; text that is not a number gives 0 and a
// value outside 32 bits saturates (Windows' long is 32 bits).
int32_t ParseDecimal(const char16_t* text);

// Whether the form carries an install folder in position 3.
bool HasFolderArgument(RunForm form);
