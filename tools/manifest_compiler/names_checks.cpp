#include "tools/manifest_compiler/names_checks.h"

#include <string>

#include "engine/manifest_limits.h"
#include "tools/manifest_compiler/manifest_paths.h"
#include "tools/manifest_compiler/unicode_text.h"

namespace {

static_assert(kNameBytes == 260);  // the messages below spell it out

// A name the installer composes into a 260-byte code page 936 buffer.
void check_narrow_name(const NarrowText& t, bool may_be_empty, Diagnostics& diag) {
    if (!t.converted) return;
    if (t.utf8.empty()) {
        if (!may_be_empty) diag.error(t, "must not be empty");
        return;
    }
    if (t.cp936.size() + 1 > kNameBytes) {
        diag.error(t, "is " + std::to_string(t.cp936.size()) + " bytes in code page 936; at most 259 are allowed");
    }
}

// A program the installer starts or links: a file of the install folder
// itself that the payload writes with content (an empty file starts nothing).
void check_payload_program(const ManifestModel& m, const NarrowText& program, Diagnostics& diag) {
    if (!program.converted || program.utf8.empty()) return;
    if (program.utf8.find('/') != std::string::npos) {
        diag.error(program, "must be a file of the install folder itself, without \"/\"");
        return;
    }
    const std::u32string key = windows_name_key(program.utf8);
    for (const PayloadEntry& e : m.payload) {
        if (windows_name_key(e.path.utf8) != key) continue;
        if (e.kind == PayloadKind::no_content) {
            diag.error(program, "is " + e.path.entry + ", which is installed empty (content = false)");
        }
        return;
    }
    diag.error(program,
               "is not in tables.payload: the installer starts and links this program, so the payload "
               "must install it in the install folder");
}

void check_registry_value_name(const NarrowText& t, Diagnostics& diag) {
    check_narrow_name(t, false, diag);
    if (t.utf8.find('\\') != std::string::npos) diag.error(t, "contains '\\': it is a registry value name");
}

// "SOFTWARE\<maker>\<product>[\...]": the uninstaller removes the key, and its
// parent once that holds nothing, so the parent must be a key of the maker's
// own, never "SOFTWARE" itself.
void check_registry_key(const NarrowText& t, Diagnostics& diag) {
    check_narrow_name(t, false, diag);
    if (!t.converted || t.utf8.empty()) return;
    std::string lower = t.utf8.substr(0, 9);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    size_t parts = 1;
    bool empty_part = t.utf8.front() == '\\' || t.utf8.back() == '\\' || t.utf8.find("\\\\") != std::string::npos;
    for (char c : t.utf8) parts += c == '\\';
    if (lower != "software\\" || parts < 3 || empty_part) {
        diag.error(t, "must be SOFTWARE\\<maker>\\<product>: the uninstaller removes its parent once that is empty");
    }
}

void check_wide(const WideText& t, bool may_be_empty, Diagnostics& diag) {
    if (t.utf16.size() + 1 > kNameBytes) {
        diag.error(t, "is " + std::to_string(t.utf16.size()) + " UTF-16 units; at most 259 are allowed");
    }
    if (!may_be_empty && t.given && t.utf8.empty()) diag.error(t, "must not be empty");
}

}  // namespace

void check_names(const ManifestModel& m, Diagnostics& diag) {
    check_narrow_name(m.program, false, diag);
    check_payload_program(m, m.program, diag);
    check_registry_key(m.registry_key, diag);
    check_registry_value_name(m.registry_value, diag);
    check_registry_value_name(m.run_value, diag);

    // The repair link: a name and the program it starts, or neither.
    check_wide(m.repair_link, true, diag);
    check_narrow_name(m.repair_program, true, diag);
    check_payload_program(m, m.repair_program, diag);
    if (m.repair_link.utf8.find_first_of("/\\:*?\"<>|") != std::string::npos) {
        diag.error(m.repair_link, "contains a character file names cannot hold (/ \\ : * ? \" < > |)");
    }
    if (m.repair_program.converted && m.repair_link.utf8.empty() != m.repair_program.utf8.empty()) {
        diag.error(m.repair_link, "and names.repair_program go together: set both, or both to \"\" for no link");
    }

    check_wide(m.text_already_running, false, diag);
    check_wide(m.text_close_running, false, diag);
    check_wide(m.text_installing, true, diag);
    check_wide(m.text_cancel_question, true, diag);
    check_wide(m.text_welcome_note, true, diag);
}
