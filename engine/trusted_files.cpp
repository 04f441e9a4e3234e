/*
 * Keeps one bit per payload entry written in this run, and opens an installed file only when its
 * name matches an entry with that bit set. ForgetWrittenPayload clears the record,
 * MarkPayloadWritten sets bits as entries are written, and OpenTrustedInstalledFile reads them. It
 * then builds the file's path and hands it to OpenResourceCopy with that entry's resource id.
 */
#include "engine/trusted_files.h"

#include "engine/file_ops.h"
#include "engine/install_dir.h"
#include "engine/install_manifest.h"
#include "engine/payload_names.h"
#include "platform/codepage.h"

namespace {

// Resource ids are 16 bits: at most this many payload entries exist.
constexpr int32_t kMaxPayloadEntries = 65536 - kPayloadFirstId;
// Entry e is bit e%8 of byte e/8; for example, entry 10 is bit 2 of byte 1.
uint8_t g_written[(kMaxPayloadEntries + 7) / 8];
// Set together with any bit, so AnyPayloadWritten needs no scan.
bool g_anyWritten = false;

bool IsWritten(int32_t entry) {
    return entry >= 0 && entry < kMaxPayloadEntries && (g_written[entry / 8] & (1u << (entry % 8))) != 0;
}

}  // namespace

void ForgetWrittenPayload() {
    for (uint8_t& byte : g_written) byte = 0;
    g_anyWritten = false;
}

void MarkPayloadWritten(int32_t entry) {
    // Out-of-range entries are dropped, so IsWritten never reports them.
    if (entry < 0 || entry >= kMaxPayloadEntries) return;
    g_written[entry / 8] = static_cast<uint8_t>(g_written[entry / 8] | (1u << (entry % 8)));
    g_anyWritten = true;
}

bool AnyPayloadWritten() { return g_anyWritten; }

FileHandle OpenTrustedInstalledFile(const DirBytes& installDir, const char* name, size_t length,
                                    wchar_t (&path)[kPathUnits]) {
    path[0] = 0;
    const NameTable& payload = Manifest.PayloadList;
    int32_t entry = 0;
    while (entry < payload.count && !PayloadEntryMatches(payload.entries[entry], name, length)) ++entry;
    // Only the first entry whose name matches is considered.
    if (entry >= payload.count || !IsWritten(entry)) return FileHandle();

    BoundedString<char, kNameBytes> narrow;
    const size_t dirLength = DirLength(installDir);
    // A "\" is added only when the folder text does not already end in a separator.
    const bool separated =
        dirLength > 0 && (installDir[dirLength - 1] == '/' || EndsWithSeparator(installDir, dirLength));
    if (!narrow.assign(installDir) || (!separated && !narrow.push_back('\\')) ||
        !narrow.append(payload.entries[entry]) || !From936ToWide(narrow.c_str(), path, kPathUnits)) {
        path[0] = 0;
        return FileHandle();
    }
    // The resource id is the entry index offset by kPayloadFirstId, the same offset that bounds
    // kMaxPayloadEntries.
    FileHandle held = OpenResourceCopy(path, static_cast<WORD>(kPayloadFirstId + entry), L"IKV");
    // The path is cleared whenever the handle is invalid, so callers never see a path without an
    // open file.
    if (!held) path[0] = 0;
    return held;
}
