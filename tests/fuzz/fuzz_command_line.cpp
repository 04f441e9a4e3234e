// Command-line classification on any arguments: the input's first byte sets
// SilentByDefault, the rest is UTF-16LE with arguments separated by a 0
// unit. The form follows the documented rules; a decimal never leaves 32 bits
// and matches a plain reference for short numbers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "startup/command_line.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

// wcstol's answer for a text that is blanks, a sign and at most 9 digits.
bool ShortDecimal(const std::u16string& text, int64_t& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    size_t digits = 0;
    value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        if (++digits > 9) return false;
        value = value * 10 + (text[i++] - u'0');
    }
    if (negative) value = -value;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool silentByDefault = (data[0] & 1) != 0;
    std::vector<std::u16string> arguments(1);
    for (size_t i = 1; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (unit == 0) {
            arguments.emplace_back();
        } else {
            arguments.back().push_back(unit);
        }
    }
    std::vector<const char16_t*> argv;
    for (const std::u16string& argument : arguments) argv.push_back(argument.c_str());
    const int argc = static_cast<int>(argv.size());

    const RunForm form = ClassifyCommandLine(argc, argv.data(), silentByDefault);
    const bool switched = argc > 1 && IsSilentSwitch(argv[1]);
    if (form == RunForm::SilentFull) FUZZ_CHECK(switched && argc == 6);
    if (form == RunForm::SilentWithLaunch) FUZZ_CHECK(switched && argc == 5);
    if (form == RunForm::SilentFolderOnly) FUZZ_CHECK(switched && argc == 4);
    if (form == RunForm::SilentByBuildSwitch) FUZZ_CHECK(silentByDefault);
    if (form == RunForm::SilentSwitchOnly) FUZZ_CHECK(switched && !silentByDefault);
    if (form == RunForm::Wizard) FUZZ_CHECK(!switched && !silentByDefault);
    if (HasFolderArgument(form)) FUZZ_CHECK(argc > kFolderArgument);

    for (const std::u16string& argument : arguments) {
        const int32_t parsed = ParseDecimal(argument.c_str());
        int64_t reference = 0;
        if (ShortDecimal(argument, reference)) FUZZ_CHECK(parsed == reference);
    }
    return 0;
}
