/*
 * Implements the portable command-line grammar: the silent switch is matched with ASCII-only case
 * folding, the run form is chosen by argument count, and decimals are parsed with wcstol-style
 * saturation.
 */
#include "startup/command_line.h"

#include <cstdint>

namespace {

// Only A to Z fold; every other unit compares as it is.
char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

bool EqualsIgnoringAsciiCase(const char16_t* text, const char16_t* lowerLiteral) {
    for (; *lowerLiteral != 0; ++text, ++lowerLiteral) {
        if (FoldAscii(*text) != *lowerLiteral) return false;
    }
    // The text must end where the literal does, so "/silent" does not match "/s".
    return *text == 0;
}

// iswspace in the "C" locale.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

bool IsSilentSwitch(const char16_t* argument) {
    return argument != nullptr &&
           (EqualsIgnoringAsciiCase(argument, u"/verysilent") || EqualsIgnoringAsciiCase(argument, u"/s"));
}

RunForm ClassifyCommandLine(int argc, const char16_t* const* argv, bool silentByDefault) {
    // Example: program, "/S", x, folder gives argc 4 and SilentFolderOnly even when
    // silentByDefault is set.
    const bool switched = argc > 1 && IsSilentSwitch(argv[1]);
    if (switched && argc == 6) return RunForm::SilentFull;
    if (switched && argc == 5) return RunForm::SilentWithLaunch;
    if (switched && argc == 4) return RunForm::SilentFolderOnly;
    if (silentByDefault) return RunForm::SilentByBuildSwitch;
    if (switched) return RunForm::SilentSwitchOnly;
    return RunForm::Wizard;
}

int32_t ParseDecimal(const char16_t* text) {
    while (IsBlank(*text)) ++text;
    bool negative = false;
    if (*text == u'+' || *text == u'-') negative = *text++ == u'-';
    // Saturates like wcstol with Windows' 32-bit long.
    int64_t magnitude = 0;
    for (; *text >= u'0' && *text <= u'9'; ++text) {
        magnitude = magnitude * 10 + (*text - u'0');
        // The cap keeps the int64 from overflowing on any number of digits, and -2147483648 still
        // comes out exact.
        if (magnitude > int64_t(INT32_MAX) + 1) magnitude = int64_t(INT32_MAX) + 1;
    }
    if (negative) return magnitude > INT32_MAX ? INT32_MIN : int32_t(-magnitude);
    return magnitude > INT32_MAX ? INT32_MAX : int32_t(magnitude);
}

bool HasFolderArgument(RunForm form) {
    return form == RunForm::SilentFull || form == RunForm::SilentWithLaunch || form == RunForm::SilentFolderOnly;
}
