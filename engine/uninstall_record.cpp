/*
 * Lays out and reads the uninstall record. Its head holds the link file name and the display name
 * in fixed, zero-padded fields, followed by one fixed-size field per payload entry.
 * EncodeUninstallRecord sizes the record through UninstallRecordSize and returns 0 when out is too
 * short. ParseRecordHead reads the head alone, and IsInnoSetupLog inspects the parsed link name.
 */
#include "engine/uninstall_record.h"

#include "platform/bounded_string.h"

namespace {

void CopyBlockText(const uint8_t* block, size_t blockBytes, char* out) {
    size_t n = 0;
    for (; n < blockBytes && block[n] != 0; ++n) out[n] = static_cast<char>(block[n]);
    // The output gets at most blockBytes characters plus a terminator, stopping at the first zero
    // byte.
    out[n] = 0;
}

// Copies text into a zero-filled field when it fits with its terminator.
void FillField(uint8_t* field, size_t fieldBytes, const char* text) {
    for (size_t i = 0; i < fieldBytes; ++i) field[i] = 0;
    const size_t length = TextLength(text);
    // Text that does not fit leaves the field all zeros, an empty name, rather than a cut one.
    if (length >= fieldBytes) return;
    for (size_t i = 0; i < length; ++i) field[i] = static_cast<uint8_t>(text[i]);
}

}  // namespace

size_t UninstallRecordSize(int32_t entryCount) {
    // A zero or negative count gives the head alone; three entries give the head plus three entry
    // fields.
    return kRecordHeadBytes + (entryCount > 0 ? static_cast<size_t>(entryCount) * kRecordEntryBytes : 0);
}

size_t EncodeUninstallRecord(const char* shortcutName, const char* displayName, const NameTable& entries, uint8_t* out,
                             size_t outBytes) {
    const size_t size = UninstallRecordSize(entries.count);
    if (outBytes < size) return 0;

    BoundedString<char, kRecordLinkBytes> linkName;  // "%s.lnk" in 64 bytes
    // If the name plus ".lnk" does not fit, the link field is written empty.
    if (!linkName.assign(shortcutName) || !linkName.append(".lnk")) linkName.clear();
    FillField(out, kRecordLinkBytes, linkName.c_str());
    FillField(out + kRecordLinkBytes, kRecordNameBytes, displayName);

    uint8_t* entry = out + kRecordHeadBytes;
    // A zero or negative count writes no entry fields.
    for (int32_t i = 0; i < entries.count; ++i, entry += kRecordEntryBytes) {
        // The first 128 bytes of the NUL-padded 260-byte entry.
        const char* text = entries.entries[i];
        size_t n = 0;
        for (; n < kRecordEntryBytes && text[n] != 0; ++n) entry[n] = static_cast<uint8_t>(text[n]);
        // A longer name is cut at the field's end with no terminator; a shorter one is
        // zero-padded.
        for (; n < kRecordEntryBytes; ++n) entry[n] = 0;
    }
    return size;
}

bool ParseRecordHead(const uint8_t* bytes, size_t size, RecordHead& head) {
    head.linkName[0] = 0;
    head.displayName[0] = 0;
    // A short buffer fails with both names left empty.
    if (size < kRecordHeadBytes) return false;
    CopyBlockText(bytes, kRecordLinkBytes, head.linkName);
    CopyBlockText(bytes + kRecordLinkBytes, kRecordNameBytes, head.displayName);
    return true;
}

bool IsInnoSetupLog(const RecordHead& head) {
    // The checks stop at the first mismatch, so a name shorter than four characters ends at its
    // terminator and is never read past it.
    return head.linkName[0] == 'I' && head.linkName[1] == 'n' && head.linkName[2] == 'n' && head.linkName[3] == 'o';
}
