#include "uninstaller/product_record.h"

#include "engine/install_manifest.h"
#include "engine/product_names.h"
#include "engine/safe_names.h"
#include "platform/codepage.h"
#include "platform/join_path.h"
#include "platform/win_handles.h"

namespace {

const char16_t* AsPortable(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

bool EndsWithLnk(const wchar_t* name) {
    const size_t length = TextLength(name);
    return length > 4 && CompareStringOrdinal(name + length - 4, 4, L".lnk", 4, TRUE) == CSTR_EQUAL;
}

bool SameBytes(const char* a, const char* b) {
    while (*a != 0 && *a == *b) ++a, ++b;
    return *a == *b;
}

// The head the installer of this uninstaller's manifest writes
// (EncodeUninstallRecord): the link name is ShortcutName + ".lnk".
bool NamesThisProduct(const RecordHead& head) {
    BoundedString<char, kRecordLinkBytes> link;
    return link.assign(Manifest.ShortcutName) && link.append(".lnk") && SameBytes(head.linkName, link.c_str()) &&
           SameBytes(head.displayName, Manifest.ProductDisplayName);
}

}  // namespace

RecordCheck ReadProductNames(const wchar_t* folder, ProductNames& names) {
    names.linkName[0] = 0;
    names.displayName[0] = 0;

    WidePath path;
    if (!JoinPath(folder, kUninstallRecordName, path) || !IsFile(path.c_str())) return RecordCheck::Missing;
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    uint8_t bytes[kRecordHeadBytes] = {};
    DWORD got = 0;
    if (!file || !ReadFile(file.get(), bytes, sizeof bytes, &got, nullptr)) return RecordCheck::Missing;

    RecordHead head;
    ProductNames read;
    if (!ParseRecordHead(bytes, got, head) || IsInnoSetupLog(head) ||
        !From936ToWide(head.linkName, read.linkName, kRecordLinkBytes + 1) ||
        !From936ToWide(head.displayName, read.displayName, kRecordNameBytes + 1)) {
        return RecordCheck::Malformed;
    }
    if (!NamesThisProduct(head)) return RecordCheck::Foreign;
    if (!IsPlainFileName(AsPortable(read.linkName)) || !EndsWithLnk(read.linkName) ||
        !IsPlainFileName(AsPortable(read.displayName)) || !IsChildKeyName(AsPortable(read.displayName))) {
        return RecordCheck::Unsafe;
    }
    names = read;
    return RecordCheck::Usable;
}
