/*
 * Checks a parsed manifest against the sizes and rules the installer needs, adding one message to
 * the shared Diagnostics for each broken rule instead of stopping at the first, so one run reports
 * them all. check_manifest runs the product, settings, offer, name-list and payload checks in
 * turn, then check_names and wizard_pictures on the same Diagnostics. Texts whose code page 936
 * conversion failed carry converted = false; check_fits and check_not_empty skip them, so a text
 * already reported by the reader gets no second message. The payload check fills a map of
 * case-folded names in one pass and reuses it in a second pass to find a file placed inside
 * another payload file.
 */
#include "tools/manifest_compiler/manifest_checks.h"

#include <filesystem>
#include <map>
#include <string>

#include "engine/manifest_limits.h"
#include "tools/manifest_compiler/manifest_paths.h"
#include "tools/manifest_compiler/names_checks.h"
#include "tools/manifest_compiler/wizard_pictures.h"
#include "tools/manifest_compiler/unicode_text.h"

namespace fs = std::filesystem;

namespace {

// The installer's field sizes come from engine/manifest_limits.h; this one
// limit is the compiler's own.
constexpr size_t kDisplayNameUnits = 99;  // UTF-16 units the Uninstall key name may take

// The messages below spell these sizes out; a changed size must change them.
static_assert(kNameBytes == 260 && kRecordLinkBytes == 64 && kRecordNameBytes == 128 && kRecordEntryBytes == 128 &&
              kMaxOffers == 5 && kOfferLabelBytes == 20 && kOfferTextBytes == 1000);

// Refuses a text whose code page 936 form plus its terminator exceeds
// `field_bytes`. `field` says which buffer it must fit, for the message.
void check_fits(const NarrowText& t, size_t field_bytes, std::string_view field, Diagnostics& diag) {
    // The size counts the terminating NUL: in a 260-byte field a 259-byte text just fits and a
    // 260-byte one is refused, with the message naming 259 as the limit.
    if (t.converted && t.cp936.size() + 1 > field_bytes) {
        diag.error(t, "is " + std::to_string(t.cp936.size()) + " bytes in code page 936; " + std::string(field) +
                          " holds at most " + std::to_string(field_bytes - 1) + " bytes and the terminating NUL");
    }
}

// Only a converted text can be reported here; a missing key arrives unconverted and was already
// reported as missing.
void check_not_empty(const NarrowText& t, std::string_view why, Diagnostics& diag) {
    if (t.converted && t.utf8.empty()) {
        diag.error(t, "must not be empty: " + std::string(why));
    }
}

// Reports only the earliest character of the text that is in `chars`. Unlike the two checks above
// it does not look at `converted`: a text that failed conversion can still get this message, while
// a missing key has an empty utf8 and gets none.
void check_no_char(const NarrowText& t, std::string_view chars, std::string_view why, Diagnostics& diag) {
    const size_t at = t.utf8.find_first_of(chars);
    if (at != std::string::npos) {
        diag.error(t, std::string("contains '") + t.utf8[at] + "': " + std::string(why));
    }
}

// True when a path (a run path may carry arguments after a blank) has a ".."
// step: ".." between separators, blanks or its ends.
bool has_parent_step(const std::string& path) {
    auto boundary = [](char c) { return c == '/' || c == '\\' || c == ' '; };
    // Every occurrence is tried, one byte after the last. For "run.exe ../x" the ".." at index 8
    // has a blank before it and "/" after it, so the path is refused; in "a/.../b" neither
    // occurrence has boundaries on both sides, so it passes.
    for (size_t at = path.find(".."); at != std::string::npos; at = path.find("..", at + 1)) {
        const bool starts = at == 0 || boundary(path[at - 1]);
        const bool ends = at + 2 == path.size() || boundary(path[at + 2]);
        if (starts && ends) return true;
    }
    return false;
}

// Only the bytes 'A' to 'Z' change; every other byte, UTF-8 sequences included, is kept as it is.
std::string ascii_lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

void check_product(const ManifestModel& m, Diagnostics& diag) {
    check_fits(m.install_dir, kNameBytes, "InstallDir (260 bytes)", diag);
    check_not_empty(m.install_dir, "it is the default install folder", diag);

    // These texts only have to fit a 260-byte buffer; an empty value passes.
    for (const NarrowText* t :
         {&m.product_key, &m.window_title, &m.agreement_url, &m.start_install_event, &m.cancel_install_event,
          &m.quick_install_event, &m.uninstaller_command, &m.quiet_uninstaller_command}) {
        check_fits(*t, kNameBytes, "a 260-byte buffer", diag);
    }
    // An empty product key passes this check and the one above.
    check_no_char(m.product_key, "/\\:*?\"<>|", "it is a folder name", diag);
    check_not_empty(m.uninstaller_command, "it names the uninstaller in the Uninstall key", diag);

    const NarrowText& name = m.product_display_name;
    check_not_empty(name, "it names the Uninstall registry key", diag);
    check_fits(name, kRecordNameBytes, "the display-name field of the uninstall record (128 bytes)", diag);
    check_no_char(name, "\\", "it is a registry key name", diag);
    // It also names the start-menu folder and the desktop link.
    check_no_char(name, "/:*?\"<>|", "it names a folder and a file", diag);
    // Counted in UTF-16 units, where a character outside the Basic Multilingual Plane takes two. A
    // 100-letter ASCII name passes the 128-byte record check (101 bytes with the NUL) but fails
    // here, since 100 units exceed 99.
    if (name.converted) {
        const size_t units = utf8_to_utf16(name.utf8).size();
        if (units > kDisplayNameUnits) {
            diag.error(name, "is " + std::to_string(units) + " UTF-16 units; the Uninstall key name holds at most " +
                                 std::to_string(kDisplayNameUnits));
        }
    }

    const NarrowText& link = m.shortcut_name;
    check_not_empty(link, "it names the shortcuts", diag);
    check_no_char(link, "/\\:*?\"<>|", "it is a file name", diag);
    // ".lnk" adds 4 bytes and the NUL one more: a 59-byte name needs exactly 64 and fits, a
    // 60-byte name needs 65 and is refused.
    if (link.converted && link.cp936.size() + 4 + 1 > kRecordLinkBytes) {
        diag.error(link, "is " + std::to_string(link.cp936.size()) +
                             " bytes in code page 936; with \".lnk\" it must fit the 64-byte "
                             "link-name field of the uninstall record (at most 59 bytes)");
    }

    // Units are compared with the 260-byte constant, so at most 259 units plus the terminator
    // pass. A missing key has empty utf16 and is not reported a second time here.
    for (const WideText* t : {&m.protocol_page_url, &m.protocol_page_aux}) {
        if (t->utf16.size() + 1 > kNameBytes) {
            diag.error(*t, "is " + std::to_string(t->utf16.size()) + " UTF-16 units; at most 259 are allowed");
        }
    }
    // The agreement viewer shows this page inside the elevated installer and
    // stays on its origin: an address anyone on the way could answer for is
    // refused.
    const std::string& page = m.protocol_page_url.utf8;
    if (!page.empty() && !(page.size() > 8 && ascii_lower(page.substr(0, 8)) == "https://" && page[8] != '/')) {
        diag.error(m.protocol_page_url, "must be an https:// address with a host (the viewer stays on its origin)");
    }
}

void check_settings(const ManifestModel& m, Diagnostics& diag) {
    // The settings texts are only measured; empty values pass.
    for (const NarrowText* t : {&m.web_site_url, &m.publisher, &m.collector_url}) {
        check_fits(*t, kNameBytes, "a 260-byte buffer", diag);
    }
}

// first_empty remembers the first disabled slot; every enabled offer after it is reported, each
// naming that slot.
void check_offers(const ManifestModel& m, Diagnostics& diag) {
    const Offer* first_empty = nullptr;
    for (size_t i = 0; i < m.offers.size(); ++i) {
        const Offer& offer = m.offers[i];
        // Only the sixth offer (index 5) gets this message; offers after it are still checked for
        // their own fields.
        if (i == kMaxOffers) {
            diag.error(offer.pos, offer.entry, "more than 5 offers; the installer has 5 offer slots");
        }
        // The field sizes are checked before the enabled test, so a disabled slot's texts must fit
        // as well.
        check_fits(offer.label, kOfferLabelBytes, "OfferLabel (20 bytes)", diag);
        check_fits(offer.run_path, kOfferTextBytes, "OfferRunPath (1000 bytes)", diag);
        check_fits(offer.decline_event, kOfferTextBytes, "OfferDeclineEvent (1000 bytes)", diag);
        // A disabled slot skips the emptiness and ".." checks below.
        if (!offer.enabled) {
            if (first_empty == nullptr) {
                first_empty = &offer;
            }
            continue;
        }
        if (first_empty != nullptr) {
            diag.error(offer.pos, offer.entry,
                       "follows the empty slot " + first_empty->entry +
                           "; the installer's offer list ends at the first empty slot, so this "
                           "offer would never be shown");
        }
        check_not_empty(offer.label, "an offer needs its check-box label", diag);
        check_not_empty(offer.run_path, "an offer needs the program it runs", diag);
        // Runs on the UTF-8 form whether or not the text converted.
        if (has_parent_step(offer.run_path.utf8)) {
            diag.error(offer.run_path, "names \"..\": an offer's program lies inside the install folder");
        }
    }
}

void check_name_lists(const ManifestModel& m, Diagnostics& diag) {
    for (const NarrowText& t : m.delete_list) {
        check_fits(t, kNameBytes, "a table entry (260 bytes)", diag);
        // Delete-list entries may name a folder with a trailing "/" and may start with one "/";
        // payload paths below use the default rules, which allow neither.
        if (std::string problem =
                relative_path_problem(t.utf8, PathRules{.folder_allowed = true, .leading_slash_allowed = true});
            !problem.empty()) {
            diag.error(t, problem);
        }
    }
    for (const NarrowText& t : m.uninstall_record_list) {
        // The record keeps the first 128 bytes of each entry; refusing longer
        // entries keeps every record field NUL-terminated and uncut.
        check_fits(t, kRecordEntryBytes, "an uninstall-record entry field (128 bytes)", diag);
    }
    // Report entries are command lines, so the relative-path rules do not apply; they must fit 260
    // bytes and must not be empty.
    for (const auto* list : {&m.first_install_reports, &m.reinstall_reports}) {
        for (const NarrowText& t : *list) {
            check_fits(t, kNameBytes, "a table entry (260 bytes)", diag);
            check_not_empty(t, "it is a command line", diag);
        }
    }
}

// windres reads the source path from a quoted string. A path that is not
// plain ASCII is read from an ASCII-named copy (emit_rc.h); control
// characters are refused.
std::string source_path_problem(const fs::path& source) {
    // Bytes from 0x80 up pass, so a non-ASCII path is accepted here; only C0 control bytes and DEL
    // are refused.
    for (unsigned char c : source.string()) {
        if (c < 0x20 || c == 0x7f) {
            return "its source path contains a control character";
        }
    }
    return {};
}

void check_payload(const ManifestModel& m, Diagnostics& diag) {
    // Keys are case-folded names; the first entry with a key stays in the map and each later one
    // is reported as its duplicate.
    std::map<std::u32string, const PayloadEntry*> files;  // Windows name key -> first entry
    for (const PayloadEntry& e : m.payload) {
        const NarrowText& path = e.path;
        // An unconverted path was already reported; it is neither checked nor entered in the map,
        // so it cannot cause a duplicate message.
        if (!path.converted) {
            continue;
        }
        check_fits(path, kNameBytes, "a table entry (260 bytes)", diag);
        // A path with a problem is left out of the map as well, so the later checks never compare
        // against it.
        if (std::string problem = relative_path_problem(path.utf8, {}); !problem.empty()) {
            diag.error(path, problem);
            continue;
        }
        const auto [it, inserted] = files.emplace(windows_name_key(path.utf8), &e);
        if (!inserted) {
            diag.error(path, "duplicate: Windows sees the same file as " + it->second->path.entry + " \"" +
                                 it->second->path.utf8 + "\" (names compare without case)");
        }
        // A built name must be non-empty, hold no "/", and pass the relative-path rules, which
        // also refuse "\\", ":", "..", "." and device names: "tool.exe" passes, "bin/tool.exe" is
        // refused.
        if (e.kind == PayloadKind::built && (e.built_name.empty() || e.built_name.find('/') != std::string::npos ||
                                             !relative_path_problem(e.built_name, {}).empty())) {
            diag.error(path, "built = \"" + e.built_name + "\" must be a plain file name in the build's output folder");
            continue;
        }
        if (e.kind == PayloadKind::no_content) {
            continue;
        }
        if (std::string problem = source_path_problem(e.source); !problem.empty()) {
            diag.error(path, problem);
            continue;
        }
        // The error_code overload does not throw; a folder, a missing file or one that cannot be
        // examined are all reported as missing.
        std::error_code ec;
        if (!fs::is_regular_file(e.source, ec)) {
            diag.error(path, "missing source: " + e.source.string() +
                                 (e.kind == PayloadKind::built
                                      ? " (a program the build makes; is it built before the manifest?)"
                                      : " (a file of the manifest's payload folder)"));
        }
    }
    // "a" and "a/b" cannot both be installed: "a" would be a file and a folder.
    for (const PayloadEntry& e : m.payload) {
        const std::string& utf8 = e.path.utf8;
        // For each "/" the path before it is looked up: "a/b/c" looks up "a", then "a/b". Only the
        // first clash of an entry is reported, and the map holds only entries that passed the
        // checks above.
        for (size_t slash = utf8.find('/'); slash != std::string::npos; slash = utf8.find('/', slash + 1)) {
            const auto it = files.find(windows_name_key(utf8.substr(0, slash)));
            if (it != files.end()) {
                diag.error(e.path, "lies in the folder " + it->second->path.entry + " \"" + it->second->path.utf8 +
                                       "\", which is a payload file");
                break;
            }
        }
    }
}

}  // namespace

// The checks run in this order whatever an earlier one found, which fixes the order of the
// messages.
void check_manifest(const ManifestModel& model, Diagnostics& diag) {
    check_product(model, diag);
    check_settings(model, diag);
    check_offers(model, diag);
    check_name_lists(model, diag);
    check_payload(model, diag);
    check_names(model, diag);
    wizard_pictures(model, &diag);
}
