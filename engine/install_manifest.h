// The compiled-in configuration of one product build. The data itself is
// generated from the product's manifest file by tools/manifest_compiler into
// manifest_data.cpp; this header only describes its shape.
//
// Every narrow text is code page 936, NUL-terminated. Paths inside the
// manifest use "/" as separator.
#pragma once

#include <cstdint>

#include "engine/manifest_limits.h"

// A counted table of names. The manifest compiler stores each entry packed
// (a 260-byte slot each would be mostly zeros in the executable) but
// guarantees every entry is shorter than kNameBytes, so a reader that copies
// an entry into a zero-filled 260-byte buffer sees exactly the fixed-slot
// layout. A count of 0 or less means the table is skipped.
struct NameTable {
    int32_t count;
    const char* const* entries;
};

struct InstallManifest {
    uint8_t CreateShortcuts;      // the build's default; a run's own choice is InstallRun's
    char InstallDir[kNameBytes];  // configured form; a run resolves it into InstallRun::installDir
    const char* ProductKey;       // folder appended to a chosen parent folder
    const char* WindowTitle;
    const char* AgreementUrl;
    const char* ProductDisplayName;
    const char* ShortcutName;
    const char* StartInstallEvent;
    const char* CancelInstallEvent;
    const char* QuickInstallEvent;
    uint8_t RunAtStartup;
    uint8_t LaunchAfterInstall;
    const char* UninstallerCommand;
    const char* QuietUninstallerCommand;
    const char16_t* ProtocolPageUrl;  // UTF-16
    const char16_t* ProtocolPageAux;  // UTF-16, only tested for emptiness
    NameTable DeleteList;
    NameTable UninstallRecordList;
    NameTable FirstInstallReports;
    NameTable ReinstallReports;
    NameTable PayloadList;
};

// The optional-offer table and the build switches. A run starts from
// OfferSelected in its own InstallRun (engine/install_run.h), which counts the
// offers it shows; OfferCount stays 0.
struct OfferBlock {
    int32_t OfferCount;
    uint8_t HideShortcutOption;
    uint8_t HideAutorunOption;
    uint8_t SilentByDefault;
    uint8_t AskPostInstallOptions;
    int32_t OfferSelected[kMaxOffers];
};

// Offer texts. Kept apart from OfferBlock so that a build without offers
// keeps them (every offer's label and texts) in zero-initialised storage;
// for that they are not const (a const object would be stored whole in the
// file). Nothing writes them at run time.
struct OfferTexts {
    char OfferLabel[kMaxOffers][kOfferLabelBytes];
    char OfferRunPath[kMaxOffers][kOfferTextBytes];
    char OfferDeclineEvent[kMaxOffers][kOfferTextBytes];
};

// Settings of the build that are not fields of InstallManifest.
struct ProductSettings {
    const char* WebSiteUrl;    // URLInfoAbout, URLUpdateInfo, HelpLink
    const char* Publisher;     // Publisher value of the Uninstall key
    const char* CollectorUrl;  // where the reporting tool sends events; "" sends nothing
};

// The names the product is installed, started and registered under, and the
// wizard's texts that name it. A name used both in code page 936 text and in
// wide Windows calls has both spellings, the 936 one ending in "936". Wide
// texts are wchar_t literals: UTF-16 in the Windows programs, their only
// readers. The manifest compiler checks that Program and RepairProgram are
// payload files of the install folder itself.
struct ProductIdentity {
    const char* Program936;  // the main program: started, linked, DisplayIcon, data of PathValue and RunValue
    const wchar_t* Program;
    const char* ProductKey936;  // HKEY_LOCAL_MACHINE (32-bit view) key holding PathValue
    const wchar_t* ProductKey;
    const wchar_t* MakerKey;   // ProductKey's parent: removed on uninstall once it holds nothing
    const char* PathValue936;  // under ProductKey: the program's full path
    const wchar_t* PathValue;
    const char* RunValue936;  // under the Run key: starts the program with Windows
    const wchar_t* RunValue;
    const wchar_t* RepairLinkName;      // start-menu link (".lnk" included) to RepairProgram; "" for none
    const wchar_t* RepairProgram;       // a file name in the install folder
    const wchar_t* TextAlreadyRunning;  // a second wizard's notice
    const wchar_t* TextCloseRunning;    // the question before closing the running program
    const wchar_t* TextInstalling;      // the progress page's caption
    const wchar_t* TextCancelQuestion;  // the cancel dialog's question
    const wchar_t* TextWelcomeNote;     // the welcome page's line at its lower right; "" for none
};

// The compiled-in data: constant, read by every thread, written by none.
extern const InstallManifest Manifest;
extern const OfferBlock Offers;
extern OfferTexts OfferText;
extern const ProductSettings Settings;
extern const ProductIdentity Product;
