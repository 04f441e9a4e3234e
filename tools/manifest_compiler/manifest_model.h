// The parsed form of a product manifest, as the manifest compiler holds it
// between reading the TOML file and writing the generated files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Where a value stands in the manifest file; 1-based, 0 when unknown.
struct SourcePos {
    unsigned line = 0;
    unsigned column = 0;
};

// One narrow text of the manifest: the UTF-8 form as written (for messages)
// and the code page 936 bytes that get compiled in.
struct NarrowText {
    std::string entry;  // names it in messages: "product.shortcut_name", "tables.payload[12]"
    SourcePos pos;
    std::string utf8;
    std::string cp936;
    bool converted = false;  // false when code page 936 cannot hold it (already reported)
};

// One UTF-16 text (the agreement-viewer pages).
struct WideText {
    std::string entry;
    SourcePos pos;
    std::string utf8;
    std::u16string utf16;
    bool given = false;  // false when the key is missing (already reported)
};

enum class PayloadKind {
    payload_tree,  // source is <manifest dir>/payload/<path>
    built,         // source is <built dir>/<built name>, a program the build made
    no_content,    // no resource; the installer creates an empty file
};

// How every payload resource holds its file: as it is, or as one zlib or
// LZMA stream (the installer decodes it while writing the file).
enum class PayloadCompression {
    none,
    zlib,
    lzma,
};

struct PayloadEntry {
    NarrowText path;
    PayloadKind kind = PayloadKind::payload_tree;
    std::string built_name;        // for PayloadKind::built
    std::filesystem::path source;  // absolute; empty for PayloadKind::no_content
};

struct Offer {
    SourcePos pos;
    std::string entry;  // "offers[2]"
    bool enabled = true;
    NarrowText label;
    NarrowText run_path;
    NarrowText decline_event;
};

struct ManifestModel {
    std::filesystem::path manifest_file;  // absolute

    // [product]: the fields of InstallManifest, in declared order.
    bool create_shortcuts = false;
    NarrowText install_dir;
    NarrowText product_key;
    NarrowText window_title;
    NarrowText agreement_url;
    NarrowText product_display_name;
    NarrowText shortcut_name;
    NarrowText start_install_event;
    NarrowText cancel_install_event;
    NarrowText quick_install_event;
    bool run_at_startup = false;
    bool launch_after_install = false;
    NarrowText uninstaller_command;
    NarrowText quiet_uninstaller_command;
    WideText protocol_page_url;
    WideText protocol_page_aux;

    // [settings]
    NarrowText web_site_url;
    NarrowText publisher;
    NarrowText collector_url;
    PayloadCompression payload_compression = PayloadCompression::none;

    // [names]: the names the product is installed, started and registered under.
    NarrowText program;
    NarrowText registry_key;
    NarrowText registry_value;
    NarrowText run_value;
    WideText repair_link;  // without ".lnk"; "" for none
    NarrowText repair_program;

    // [wizard]: the wizard's texts that name the product.
    WideText text_already_running;
    WideText text_close_running;
    WideText text_installing;
    WideText text_cancel_question;
    WideText text_welcome_note;
    NarrowText pictures;  // folder of the product's own wizard pictures, beside the manifest; "" for the skin's

    // [switches]
    bool hide_shortcut_option = false;
    bool hide_autorun_option = false;
    bool silent_by_default = false;
    bool ask_post_install_options = false;

    // [[offers]]
    std::vector<Offer> offers;

    // [tables]
    std::vector<NarrowText> delete_list;
    std::vector<NarrowText> uninstall_record_list;
    std::vector<NarrowText> first_install_reports;
    std::vector<NarrowText> reinstall_reports;
    std::vector<PayloadEntry> payload;
};
