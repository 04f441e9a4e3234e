#include "tools/manifest_compiler/emit_source.h"

#include <cstdio>
#include <vector>

#include "engine/manifest_limits.h"
#include "tools/manifest_compiler/unicode_text.h"

namespace {

std::string octal(unsigned char c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\%03o", c);
    return buf;
}

bool needs_escape(unsigned char c) { return c < 0x20 || c >= 0x7f || c == '"' || c == '\\' || c == '?'; }

// The manifest's file name for the header comment, reduced to characters
// that cannot end or extend a // comment.
std::string comment_safe(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        if (needs_escape(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return out;
}

std::string emit_array(const std::string& name, const std::vector<const NarrowText*>& entries) {
    if (entries.empty()) {
        return {};
    }
    std::string out = "static const char* const " + name + "[] = {\n";
    for (const NarrowText* t : entries) {
        out += "    " + c_string_literal(t->cp936) + ",\n";
    }
    return out + "};\n\n";
}

std::string table_ref(const std::string& name, size_t count) {
    if (count == 0) {
        return "{0, nullptr}";
    }
    return "{" + std::to_string(count) + ", " + name + "}";
}

std::string field(const std::string& value, const char* name) { return "    " + value + ",  // " + name + "\n"; }

std::string flag(bool on) { return on ? "1" : "0"; }

std::vector<const NarrowText*> pointers(const std::vector<NarrowText>& list) {
    std::vector<const NarrowText*> out;
    for (const NarrowText& t : list) {
        out.push_back(&t);
    }
    return out;
}

std::string emit_manifest(const ManifestModel& m) {
    std::vector<const NarrowText*> payload;
    for (const PayloadEntry& e : m.payload) {
        payload.push_back(&e.path);
    }
    std::string out;
    out += emit_array("kDeleteList", pointers(m.delete_list));
    out += emit_array("kUninstallRecordList", pointers(m.uninstall_record_list));
    out += emit_array("kFirstInstallReports", pointers(m.first_install_reports));
    out += emit_array("kReinstallReports", pointers(m.reinstall_reports));
    out += emit_array("kPayloadList", payload);

    const auto s = [](const NarrowText& t) { return c_string_literal(t.cp936); };
    out += "const InstallManifest Manifest = {\n";
    out += field(flag(m.create_shortcuts), "CreateShortcuts");
    out += field(s(m.install_dir), "InstallDir");
    out += field(s(m.product_key), "ProductKey");
    out += field(s(m.window_title), "WindowTitle");
    out += field(s(m.agreement_url), "AgreementUrl");
    out += field(s(m.product_display_name), "ProductDisplayName");
    out += field(s(m.shortcut_name), "ShortcutName");
    out += field(s(m.start_install_event), "StartInstallEvent");
    out += field(s(m.cancel_install_event), "CancelInstallEvent");
    out += field(s(m.quick_install_event), "QuickInstallEvent");
    out += field(flag(m.run_at_startup), "RunAtStartup");
    out += field(flag(m.launch_after_install), "LaunchAfterInstall");
    out += field(s(m.uninstaller_command), "UninstallerCommand");
    out += field(s(m.quiet_uninstaller_command), "QuietUninstallerCommand");
    out += field(u16_string_literal(m.protocol_page_url.utf8), "ProtocolPageUrl");
    out += field(u16_string_literal(m.protocol_page_aux.utf8), "ProtocolPageAux");
    out += field(table_ref("kDeleteList", m.delete_list.size()), "DeleteList");
    out += field(table_ref("kUninstallRecordList", m.uninstall_record_list.size()), "UninstallRecordList");
    out += field(table_ref("kFirstInstallReports", m.first_install_reports.size()), "FirstInstallReports");
    out += field(table_ref("kReinstallReports", m.reinstall_reports.size()), "ReinstallReports");
    out += field(table_ref("kPayloadList", payload.size()), "PayloadList");
    return out + "};\n\n";
}

// One of the three text arrays of OfferTexts: five literals, "" for unused slots.
std::string offer_texts(const ManifestModel& m, NarrowText Offer::*member) {
    std::string out = "{";
    for (size_t i = 0; i < kMaxOffers; ++i) {
        out += i ? ", " : "";
        out += i < m.offers.size() ? c_string_literal((m.offers[i].*member).cp936) : "\"\"";
    }
    return out + "}";
}

std::string emit_offers(const ManifestModel& m) {
    std::string selected = "{";
    bool any_text = false;
    for (size_t i = 0; i < kMaxOffers; ++i) {
        const bool present = i < m.offers.size() && m.offers[i].enabled;
        selected += (i ? ", " : "") + flag(present);
        if (i < m.offers.size()) {
            const Offer& o = m.offers[i];
            any_text |= !o.label.cp936.empty() || !o.run_path.cp936.empty() || !o.decline_event.cp936.empty();
        }
    }
    selected += "}";

    std::string out = "const OfferBlock Offers = {\n";
    out += field("0", "OfferCount: 0, a run counts the offers it shows in its InstallRun");
    out += field(flag(m.hide_shortcut_option), "HideShortcutOption");
    out += field(flag(m.hide_autorun_option), "HideAutorunOption");
    out += field(flag(m.silent_by_default), "SilentByDefault");
    out += field(flag(m.ask_post_install_options), "AskPostInstallOptions");
    out += field(selected, "OfferSelected");
    out += "};\n\n";

    if (!any_text) {
        // No initialiser: the 10 KB of empty texts stay in zero-filled storage.
        return out + "OfferTexts OfferText;\n\n";
    }
    out += "OfferTexts OfferText = {\n";
    out += field(offer_texts(m, &Offer::label), "OfferLabel");
    out += field(offer_texts(m, &Offer::run_path), "OfferRunPath");
    out += field(offer_texts(m, &Offer::decline_event), "OfferDeclineEvent");
    return out + "};\n\n";
}

std::string emit_settings(const ManifestModel& m) {
    std::string out = "const ProductSettings Settings = {\n";
    out += field(c_string_literal(m.web_site_url.cp936), "WebSiteUrl");
    out += field(c_string_literal(m.publisher.cp936), "Publisher");
    out += field(c_string_literal(m.collector_url.cp936), "CollectorUrl");
    out += "};\n\n";
    // Naming InflateStored is what links zlib in, DecodeLzmaStored the LZMA
    // decoder; "none" keeps both out.
    out += "const PayloadDecoder PayloadStorage = ";
    out += m.payload_compression == PayloadCompression::zlib   ? "InflateStored"
           : m.payload_compression == PayloadCompression::lzma ? "DecodeLzmaStored"
                                                               : "CopyStored";
    return out + ";\n";
}

// The maker's key: the product key without its last component (the checks
// make sure there is one above SOFTWARE).
std::string parent_key(const std::string& key) {
    const size_t last = key.rfind('\\');
    return last == std::string::npos ? std::string() : key.substr(0, last);
}

std::string emit_names(const ManifestModel& m) {
    const auto narrow = [](const NarrowText& t) { return c_string_literal(t.cp936); };
    // The same escapes as a u"" literal, as wchar_t: UTF-16 in the Windows trees.
    const auto wide = [](const std::string& utf8) { return 'L' + u16_string_literal(utf8).substr(1); };
    const std::string link = m.repair_link.utf8.empty() ? "" : m.repair_link.utf8 + ".lnk";
    std::string out = "const ProductIdentity Product = {\n";
    out += field(narrow(m.program), "Program936");
    out += field(wide(m.program.utf8), "Program");
    out += field(narrow(m.registry_key), "ProductKey936");
    out += field(wide(m.registry_key.utf8), "ProductKey");
    out += field(wide(parent_key(m.registry_key.utf8)), "MakerKey");
    out += field(narrow(m.registry_value), "PathValue936");
    out += field(wide(m.registry_value.utf8), "PathValue");
    out += field(narrow(m.run_value), "RunValue936");
    out += field(wide(m.run_value.utf8), "RunValue");
    out += field(wide(link), "RepairLinkName");
    out += field(wide(m.repair_program.utf8), "RepairProgram");
    out += field(wide(m.text_already_running.utf8), "TextAlreadyRunning");
    out += field(wide(m.text_close_running.utf8), "TextCloseRunning");
    out += field(wide(m.text_installing.utf8), "TextInstalling");
    out += field(wide(m.text_cancel_question.utf8), "TextCancelQuestion");
    out += field(wide(m.text_welcome_note.utf8), "TextWelcomeNote");
    return out + "};\n\n";
}

}  // namespace

std::string c_string_literal(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (needs_escape(c)) {
            out += octal(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string u16_string_literal(const std::string& utf8) {
    std::string out = "u\"";
    for (char32_t c : decode_utf8(utf8)) {
        char buf[16];
        if (c < 0x80) {
            // Octal escapes give the code unit itself in a u"" literal too.
            if (needs_escape(static_cast<unsigned char>(c))) {
                out += octal(static_cast<unsigned char>(c));
            } else {
                out += static_cast<char>(c);
            }
            continue;
        }
        if (c <= 0xFFFF) {
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
        } else {
            std::snprintf(buf, sizeof buf, "\\U%08X", static_cast<unsigned>(c));
        }
        out += buf;
    }
    return out + "\"";
}

std::string emit_source(const ManifestModel& m) {
    std::string out;
    out += "// Generated by kavrin_manifestc from " + comment_safe(m.manifest_file.filename().string()) + ".\n";
    out += "// Do not edit: edit the manifest and build again.\n";
    out += "#include \"engine/install_manifest.h\"\n";
    out += "#include \"engine/payload_storage.h\"\n\n";
    out += emit_manifest(m);
    out += emit_offers(m);
    out += emit_names(m);
    out += emit_settings(m);
    return out;
}
