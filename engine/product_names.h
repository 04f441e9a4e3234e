// The fixed names of the installer's files, registry keys and values, in one
// place: the installer, its uninstaller and the tests that read what they
// wrote agree on them through this file. Portable. The names that belong to
// one product (its program, its key and that key's value, its Run value, its
// repair link) come from its manifest: ProductIdentity in
// engine/install_manifest.h.
//
// KAVRIN_NAME(kName, "text") defines two spellings of one text from one
// literal, so they cannot drift apart:
//   kName     wchar_t, UTF-16, for the Windows calls;
//   kName936  char, for code composed in code page 936 (registration plan,
//             install log lines, manifest-style entries).
// Only plain ASCII is allowed there: its bytes read the same in code page
// 936. Names with other characters are wide only, further down.
//
// The wide names are inline: one copy per program, however many files use
// them (the Uninstall key prefix alone is 106 bytes). The narrow ones are
// plain constexpr, a copy per file that uses them (each is used in one):
// with link-time optimisation, mingw's linker warns about an inline
// variable whose every use the optimiser folded away ("no symbol for
// section"), which happens to these.
#pragma once

#include <cstddef>

constexpr bool IsPlainAscii(const char* text) {
    for (; *text != 0; ++text) {
        if (static_cast<unsigned char>(*text) > 0x7F) return false;
    }
    return true;
}

#define KAVRIN_NAME(name, text)                 \
    inline constexpr wchar_t name[] = L"" text; \
    constexpr char name##936 [] = text;         \
    static_assert(IsPlainAscii(name##936), "ASCII only: the same bytes in code page 936")

// The texts that other names are composed from.
#define KAVRIN_UNINSTALL_KEY_PREFIX "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
#define KAVRIN_SALES_ID_FOLDER "config"
#define KAVRIN_SALES_ID_FILE "subSalesID.txt"
#define KAVRIN_INSTALL_LOG_FOLDER "C:\\windows"
#define KAVRIN_UNINSTALL_RECORD "uninstall.dat"

// --- Programs and files ------------------------------------------------------

KAVRIN_NAME(kIconProgram32Bit, "VAVavod.exe");    // the icon program on 32-bit Windows
KAVRIN_NAME(kIconProgram64Bit, "VAVavod64.exe");  // ... and on 64-bit Windows
KAVRIN_NAME(kProductLibrary, "qz.dll");           // the product's library, which encodes the sales id
KAVRIN_NAME(kSalesIdEncoder, "kavrin_encode");    // its export that does so

// The uninstall record, and the Inno Setup uninstall log of an earlier
// installation that may stand in its place.
KAVRIN_NAME(kUninstallRecordName, KAVRIN_UNINSTALL_RECORD);
KAVRIN_NAME(kInnoUninstallLogName, "unins000.dat");

// The sales id: install folder \ kSalesIdFolder \ kSalesIdFile; kSalesIdEntry
// is the same file as a manifest entry ("/" form, relative to the folder).
KAVRIN_NAME(kSalesIdFolder, KAVRIN_SALES_ID_FOLDER);
KAVRIN_NAME(kSalesIdFile, KAVRIN_SALES_ID_FILE);
KAVRIN_NAME(kSalesIdEntry, KAVRIN_SALES_ID_FOLDER "/" KAVRIN_SALES_ID_FILE);

// The install log and the folder it is written in.
KAVRIN_NAME(kInstallLogFolder, KAVRIN_INSTALL_LOG_FOLDER);
KAVRIN_NAME(kInstallLogPath, KAVRIN_INSTALL_LOG_FOLDER "\\install.log");

// Start-menu and taskbar links (UTF-16 only). The start-menu folder is named
// after the product's display name; the pinned folder lies in Quick Launch.
inline constexpr wchar_t kUninstallLinkPrefix[] = L"\u5378\u8f7d ";  // "卸载 "
inline constexpr wchar_t kPinnedFolder[] = L"User Pinned\\TaskBar";

// --- Registry keys (HKEY_LOCAL_MACHINE, 32-bit view) ---------------------------
// The product's own key is ProductIdentity::ProductKey; the Run key's value
// that starts it, ProductIdentity::RunValue.

// The Uninstall key of a product is this prefix followed by its display name;
// an Inno Setup installation's key has kInnoUninstallKeySuffix after that.
KAVRIN_NAME(kUninstallKeyPrefix, KAVRIN_UNINSTALL_KEY_PREFIX);
KAVRIN_NAME(kInnoUninstallKeySuffix, "_is1");
KAVRIN_NAME(kRunKey, "Software\\Microsoft\\Windows\\CurrentVersion\\Run\\");

// --- Registry value names --------------------------------------------------------

// Under the Uninstall key.
KAVRIN_NAME(kDisplayNameValue, "DisplayName");
KAVRIN_NAME(kInstallLocationValue, "InstallLocation");
KAVRIN_NAME(kUninstallStringValue, "UninstallString");
KAVRIN_NAME(kQuietUninstallStringValue, "QuietUninstallString");
KAVRIN_NAME(kDisplayIconValue, "DisplayIcon");
KAVRIN_NAME(kPublisherValue, "Publisher");
KAVRIN_NAME(kUrlInfoAboutValue, "URLInfoAbout");
KAVRIN_NAME(kUrlUpdateInfoValue, "URLUpdateInfo");
KAVRIN_NAME(kHelpLinkValue, "HelpLink");
// Under an Inno Setup installation's "_is1" key: its folder, without a final "\".
KAVRIN_NAME(kInnoAppPathValue, "Inno Setup: App Path");
