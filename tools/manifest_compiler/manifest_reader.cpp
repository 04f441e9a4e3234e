/*
 * Reads the TOML manifest into a ManifestModel, reporting each problem to Diagnostics and reading
 * on. read_manifest returns false only when the file is missing, fails the raw-text prescan or
 * fails to parse; every other problem leaves it returning true, and the caller then looks at the
 * diagnostics. Each table is read through a TableReader that records every key it is asked for, so
 * reject_unknown_keys, called after all reads of a table, reports the rest as unknown. Narrow
 * texts are converted to code page 936 here; a failed one carries converted = false so the checks
 * that follow stay silent on it. Payload entries also get their absolute source path.
 */
#include "tools/manifest_compiler/manifest_reader.h"

#include <toml++/toml.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>

#include "tools/manifest_compiler/cp936.h"
#include "tools/manifest_compiler/toml_prescan.h"
#include "tools/manifest_compiler/unicode_text.h"

namespace fs = std::filesystem;

namespace {

// Positions are those of the region's start.
SourcePos pos_of(const toml::source_region& region) { return {region.begin.line, region.begin.column}; }

// For messages only; every type not listed, including the date and time types, is named "a date or
// time".
std::string_view type_name(toml::node_type type) {
    switch (type) {
        case toml::node_type::table:
            return "a table";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a number";
        case toml::node_type::boolean:
            return "true or false";
        default:
            return "a date or time";
    }
}

// The NUL test comes first: such a text is not converted and keeps an empty cp936 form, with
// converted still false.
NarrowText make_narrow(std::string entry, SourcePos pos, std::string utf8, Diagnostics& diag) {
    NarrowText text{std::move(entry), pos, std::move(utf8), {}, false};
    if (text.utf8.find('\0') != std::string::npos) {
        diag.error(text, "contains a NUL character, which would end the text early");
        return text;
    }
    Cp936Result converted = utf8_to_cp936(text.utf8);
    if (!converted.ok) {
        diag.error(text, converted.reason);
        return text;
    }
    text.cp936 = std::move(converted.bytes);
    text.converted = true;
    return text;
}

// Reads the keys of one TOML table and remembers which keys were asked for,
// so that whatever is left over (a misspelt key) is reported as unknown.
class TableReader {
public:
    TableReader(const toml::table& table, std::string name, Diagnostics& diag)
        : table_(table), name_(std::move(name)), diag_(diag) {}

    // "product.shortcut_name"; a key of the file's root table is named alone.
    std::string entry(std::string_view key) const {
        return name_.empty() ? std::string(key) : name_ + '.' + std::string(key);
    }

    // The value of `key` when it has the expected type; reports a missing
    // required key and a value of another type.
    const toml::node* get(std::string_view key, toml::node_type type, bool required) {
        // The key is recorded before the lookup, so a key of the wrong type is not reported a
        // second time as unknown.
        known_.insert(std::string(key));
        const toml::node* node = table_.get(key);
        if (node == nullptr) {
            if (required) {
                // A missing key has no position of its own; the message points at the start of its
                // table.
                diag_.error(pos_of(table_.source()), entry(key), "missing; this key is required");
            }
            return nullptr;
        }
        // A value of the wrong type is reported and then treated as missing, so the caller falls
        // back to its default.
        if (node->type() != type) {
            diag_.error(pos_of(node->source()), entry(key),
                        std::string("must be ") + std::string(type_name(type)) + ", not " +
                            std::string(type_name(node->type())));
            return nullptr;
        }
        return node;
    }

    bool boolean(std::string_view key, bool required, bool fallback = false) {
        const toml::node* node = get(key, toml::node_type::boolean, required);
        // as_boolean cannot be null here, since get already checked the type.
        return node ? node->as_boolean()->get() : fallback;
    }

    NarrowText narrow(std::string_view key, bool required = true) {
        const toml::node* node = get(key, toml::node_type::string, required);
        if (node == nullptr) {
            // Already reported when required; not "converted", so no rule
            // about its value adds a second message.
            return NarrowText{entry(key), pos_of(table_.source()), {}, {}, false};
        }
        return make_narrow(entry(key), pos_of(node->source()), node->as_string()->get(), diag_);
    }

    WideText wide(std::string_view key) {
        const toml::node* node = get(key, toml::node_type::string, true);
        // Every wide text is required. given turns true as soon as the key has a string, even one
        // holding a NUL, which is reported but kept.
        WideText text{entry(key), pos_of(table_.source()), {}, {}, false};
        if (node != nullptr) {
            text.given = true;
            text.pos = pos_of(node->source());
            text.utf8 = node->as_string()->get();
            text.utf16 = utf8_to_utf16(text.utf8);
            if (text.utf8.find('\0') != std::string::npos) {
                diag_.error(text, "contains a NUL character, which would end the text early");
            }
        }
        return text;
    }

    // An optional string that must be one of `choices`; `fallback` when the
    // key is left out or its value is reported as wrong.
    std::string choice(std::string_view key, std::initializer_list<std::string_view> choices, std::string fallback) {
        // Only an exact, case-sensitive match is accepted. A mismatch lists every choice, as in:
        // must be one of "none", "zlib", "lzma", not "xz".
        const toml::node* node = get(key, toml::node_type::string, false);
        if (node == nullptr) return fallback;
        const std::string& value = node->as_string()->get();
        std::string allowed;
        for (std::string_view c : choices) {
            if (value == c) return value;
            allowed += (allowed.empty() ? "\"" : ", \"") + std::string(c) + "\"";
        }
        diag_.error(pos_of(node->source()), entry(key), "must be one of " + allowed + ", not \"" + value + "\"");
        return fallback;
    }

    const toml::table* table(std::string_view key, bool required) {
        const toml::node* node = get(key, toml::node_type::table, required);
        return node ? node->as_table() : nullptr;
    }

    const toml::array* array(std::string_view key, bool required) {
        const toml::node* node = get(key, toml::node_type::array, required);
        return node ? node->as_array() : nullptr;
    }

    void reject_unknown_keys() {
        // Walks every key of the table, so it must come after the last read of that table or later
        // reads would appear unknown.
        for (auto&& [key, value] : table_) {
            if (!known_.contains(std::string(key.str()))) {
                diag_.error(pos_of(key.source()), entry(key.str()),
                            "unknown key (misspelt? see the comments of product/manifest.toml)");
            }
        }
    }

private:
    const toml::table& table_;
    std::string name_;
    Diagnostics& diag_;
    std::set<std::string> known_;
};

// Each read adds its own message, so the order of these calls is the order in which a table's
// problems are reported.
void read_product(TableReader r, ManifestModel& m) {
    m.create_shortcuts = r.boolean("create_shortcuts", true);
    m.install_dir = r.narrow("install_dir");
    m.product_key = r.narrow("product_key");
    m.window_title = r.narrow("window_title");
    m.agreement_url = r.narrow("agreement_url");
    m.product_display_name = r.narrow("product_display_name");
    m.shortcut_name = r.narrow("shortcut_name");
    m.start_install_event = r.narrow("start_install_event");
    m.cancel_install_event = r.narrow("cancel_install_event");
    m.quick_install_event = r.narrow("quick_install_event");
    // These booleans are required: a missing one is reported and becomes false.
    m.run_at_startup = r.boolean("run_at_startup", true);
    m.launch_after_install = r.boolean("launch_after_install", true);
    m.uninstaller_command = r.narrow("uninstaller_command");
    m.quiet_uninstaller_command = r.narrow("quiet_uninstaller_command");
    m.protocol_page_url = r.wide("protocol_page_url");
    m.protocol_page_aux = r.wide("protocol_page_aux");
    r.reject_unknown_keys();
}

void read_settings(TableReader r, ManifestModel& m) {
    m.web_site_url = r.narrow("web_site_url");
    m.publisher = r.narrow("publisher");
    m.collector_url = r.narrow("collector_url");
    // Left out: "none", every payload resource holds its file as it is.
    const std::string compression = r.choice("payload_compression", {"none", "zlib", "lzma"}, "none");
    // Any accepted value other than "zlib" and "lzma" ends here as none, the same as a missing
    // key.
    m.payload_compression = compression == "zlib"   ? PayloadCompression::zlib
                            : compression == "lzma" ? PayloadCompression::lzma
                                                    : PayloadCompression::none;
    r.reject_unknown_keys();
}

void read_names(TableReader r, ManifestModel& m) {
    m.program = r.narrow("program");
    m.registry_key = r.narrow("registry_key");
    m.registry_value = r.narrow("registry_value");
    m.run_value = r.narrow("run_value");
    m.repair_link = r.wide("repair_link");
    m.repair_program = r.narrow("repair_program");
    r.reject_unknown_keys();
}

void read_wizard(TableReader r, ManifestModel& m) {
    m.text_already_running = r.wide("text_already_running");
    m.text_close_running = r.wide("text_close_running");
    m.text_installing = r.wide("text_installing");
    m.text_cancel_question = r.wide("text_cancel_question");
    m.text_welcome_note = r.wide("text_welcome_note");
    // Optional: when left out the text stays empty and unconverted, with no message.
    m.pictures = r.narrow("pictures", false);  // left out: the skin's own pictures
    r.reject_unknown_keys();
}

// Every switch may be left out; it is then off.
void read_switches(TableReader r, ManifestModel& m) {
    m.hide_shortcut_option = r.boolean("hide_shortcut_option", false);
    m.hide_autorun_option = r.boolean("hide_autorun_option", false);
    m.silent_by_default = r.boolean("silent_by_default", false);
    m.ask_post_install_options = r.boolean("ask_post_install_options", false);
    r.reject_unknown_keys();
}

// A slot that is not a table is reported and skipped, so m.offers can be shorter than the array
// while each offer keeps its original index in its entry name.
void read_offers(const toml::array& slots, ManifestModel& m, Diagnostics& diag) {
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string entry = "offers[" + std::to_string(i) + "]";
        const toml::table* slot = slots[i].as_table();
        if (slot == nullptr) {
            diag.error(pos_of(slots[i].source()), entry, "must be a table ([[offers]])");
            continue;
        }
        TableReader r(*slot, entry, diag);
        Offer offer;
        offer.pos = pos_of(slot->source());
        offer.entry = entry;
        // enabled defaults to true; the three texts are required even in a disabled slot.
        offer.enabled = r.boolean("enabled", false, true);
        offer.label = r.narrow("label");
        offer.run_path = r.narrow("run_path");
        offer.decline_event = r.narrow("decline_event");
        r.reject_unknown_keys();
        m.offers.push_back(std::move(offer));
    }
}

// A non-string element is reported and left out, so the list can be shorter than the array;
// entries are named like "tables.delete_list[3]".
std::vector<NarrowText> read_name_list(TableReader& r, std::string_view key, Diagnostics& diag) {
    std::vector<NarrowText> names;
    const toml::array* list = r.array(key, true);
    if (list == nullptr) {
        return names;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string entry = r.entry(key) + '[' + std::to_string(i) + ']';
        const toml::node& node = (*list)[i];
        if (!node.is_string()) {
            diag.error(pos_of(node.source()), entry, "must be a string, not " + std::string(type_name(node.type())));
            continue;
        }
        names.push_back(make_narrow(entry, pos_of(node.source()), node.as_string()->get(), diag));
    }
    return names;
}

// A payload entry is "dir/file.ext" (a file of the manifest's payload folder),
// { path = "...", built = "name.exe" } (a program of the build) or
// { path = "...", content = false } (no resource: an empty file).
PayloadEntry read_payload_entry(const toml::node& node, const std::string& entry, const fs::path& payload_dir,
                                const fs::path& built_dir, Diagnostics& diag) {
    PayloadEntry out;
    if (const auto* path = node.as_string()) {
        out.path = make_narrow(entry, pos_of(node.source()), path->get(), diag);
    } else if (const auto* table = node.as_table()) {
        TableReader r(*table, entry, diag);
        out.path = r.narrow("path");
        // Overwrites "tables.payload[4].path" with "tables.payload[4]".
        out.path.entry = entry;  // the messages name the slot, not its key
        const toml::node* built = r.get("built", toml::node_type::string, false);
        // content defaults to true, so a table with only a path is a payload-folder file.
        const bool content = r.boolean("content", false, true);
        r.reject_unknown_keys();
        if (built != nullptr) {
            out.kind = PayloadKind::built;
            out.built_name = built->as_string()->get();
            // The entry keeps PayloadKind::built, so its build output is still checked as a
            // source.
            if (!content) {
                diag.error(pos_of(table->source()), entry, "has both built = ... and content = false; choose one");
            }
        } else if (!content) {
            out.kind = PayloadKind::no_content;
        }
    } else {
        // The entry is kept with an empty, unconverted path and no source; check_payload skips
        // unconverted paths.
        diag.error(pos_of(node.source()), entry,
                   "must be a string or an inline table, not " + std::string(type_name(node.type())));
        return out;
    }
    switch (out.kind) {
        case PayloadKind::payload_tree:
            // lexically_normal folds "." and ".." steps, so a path with ".." could point outside
            // the payload folder; check_payload refuses such paths before any source is examined.
            out.source = (payload_dir / out.path.utf8).lexically_normal();
            break;
        case PayloadKind::built:
            out.source = (built_dir / out.built_name).lexically_normal();
            break;
        case PayloadKind::no_content:
            break;
    }
    return out;
}

void read_tables(TableReader r, const fs::path& payload_dir, const fs::path& built_dir, ManifestModel& m,
                 Diagnostics& diag) {
    m.delete_list = read_name_list(r, "delete_list", diag);
    m.uninstall_record_list = read_name_list(r, "uninstall_record_list", diag);
    m.first_install_reports = read_name_list(r, "first_install_reports", diag);
    m.reinstall_reports = read_name_list(r, "reinstall_reports", diag);
    // The payload array is required; each element is named with its index whatever its form.
    if (const toml::array* payload = r.array("payload", true)) {
        for (size_t i = 0; i < payload->size(); ++i) {
            const std::string entry = r.entry("payload") + '[' + std::to_string(i) + ']';
            m.payload.push_back(read_payload_entry((*payload)[i], entry, payload_dir, built_dir, diag));
        }
    }
    r.reject_unknown_keys();
}

}  // namespace

bool read_manifest(const fs::path& manifest_file, const fs::path& built_dir, ManifestModel& model, Diagnostics& diag) {
    std::error_code ec;
    // The error_code overload does not throw; a missing path and one that cannot be examined are
    // both reported as missing.
    if (!fs::is_regular_file(manifest_file, ec)) {
        diag.error({}, "manifest", "the file does not exist or is not a regular file");
        return false;
    }
    // Characters the parser must not see where it looks for whitespace.
    {
        // The whole file is read as raw bytes so the prescan sees it before the parser does; a
        // prescan failure stops the read there.
        std::ifstream in(manifest_file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!prescan_manifest_text(text, diag)) return false;
    }
    toml::table root;
    try {
        // The parser opens the file again itself; a syntax error is reported with its position and
        // ends the read.
        root = toml::parse_file(manifest_file.string());
    } catch (const toml::parse_error& e) {
        diag.error(pos_of(e.source()), "TOML syntax", e.description());
        return false;
    }
    // The payload folder is "payload" beside the absolute, normalized manifest path.
    model.manifest_file = fs::absolute(manifest_file).lexically_normal();
    const fs::path payload_dir = model.manifest_file.parent_path() / "payload";
    const fs::path built = fs::absolute(built_dir).lexically_normal();

    // The root reader has an empty name, so its keys are named "product" rather than ".product".
    TableReader r(root, "", diag);
    if (const toml::table* t = r.table("product", true)) {
        read_product(TableReader(*t, "product", diag), model);
    }
    if (const toml::table* t = r.table("settings", true)) {
        read_settings(TableReader(*t, "settings", diag), model);
    }
    if (const toml::table* t = r.table("names", true)) {
        read_names(TableReader(*t, "names", diag), model);
    }
    if (const toml::table* t = r.table("wizard", true)) {
        read_wizard(TableReader(*t, "wizard", diag), model);
    }
    // switches and offers may be left out; every other top-level table is required.
    if (const toml::table* t = r.table("switches", false)) {
        read_switches(TableReader(*t, "switches", diag), model);
    }
    if (const toml::array* offers = r.array("offers", false)) {
        read_offers(*offers, model, diag);
    }
    if (const toml::table* t = r.table("tables", true)) {
        read_tables(TableReader(*t, "tables", diag), payload_dir, built, model, diag);
    }
    // Keys of the root table are checked last; problems in values still leave the result true.
    r.reject_unknown_keys();
    return true;
}
