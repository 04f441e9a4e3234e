/*
 * Reads the head of the uninstall record in a folder, turns its two code-page-936 names into
 * UTF-16 and lets CheckRecordNames judge them against the names compiled in from the manifest.
 * Only a Usable verdict reaches the caller's names.
 */
#include "uninstaller/product_record.h"

#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "platform/codepage.h"
#include "platform/join_path.h"
#include "platform/win_handles.h"

namespace {

const char16_t* AsPortable(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

}  // namespace

RecordCheck ReadProductNames(const wchar_t* folder, ProductNames& names) {
    // Both texts are emptied first, so every early return leaves empty names.
    names.linkName[0] = 0;
    names.displayName[0] = 0;

    WidePath path;
    if (!JoinPath(folder, kUninstallRecordName, path) || !IsFile(path.c_str())) return RecordCheck::Missing;
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link standing in the record's place as the link itself,
    // not as its target.
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    uint8_t bytes[kRecordHeadBytes] = {};
    DWORD got = 0;
    // One ReadFile of at most kRecordHeadBytes; a shorter file leaves `got` smaller, and
    // ParseRecordHead decides whether that is enough.
    if (!file || !ReadFile(file.get(), bytes, sizeof bytes, &got, nullptr)) return RecordCheck::Missing;

    RecordHead head;
    ProductNames read;
    if (!ParseRecordHead(bytes, got, head) || IsInnoSetupLog(head) ||
        !From936ToWide(head.linkName, read.linkName, kRecordLinkBytes + 1) ||
        !From936ToWide(head.displayName, read.displayName, kRecordNameBytes + 1)) {
        return RecordCheck::Malformed;
    }
    const RecordCheck check = CheckRecordNames(head, AsPortable(read.linkName), AsPortable(read.displayName),
                                               OwnNames{Manifest.ShortcutName, Manifest.ProductDisplayName});
    if (check != RecordCheck::Usable) return check;
    // Copied only after every check has passed, so a refused record leaves `names` empty.
    names = read;
    return RecordCheck::Usable;
}
