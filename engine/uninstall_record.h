// The uninstall record "uninstall.dat": read by the product's own uninstaller
// and by the next run of this installer. Every byte position is fixed.
// Portable: no Windows header.
//
//   offset  size   field
//   ------  -----  ----------------------------------------------------------
//        0     64  link name: ShortcutName + ".lnk"        code page 936, NUL-padded
//       64    128  display name: ProductDisplayName         code page 936, NUL-padded
//      192    128  uninstall entry 0  (first 128 bytes of UninstallRecordList[0])
//      320    128  uninstall entry 1
//      ...
//   192 + 128 * i  uninstall entry i, i = 0 .. count - 1
//
// No line ends, separators or length prefixes. An entry of 128 bytes or more
// is cut to its first 128 bytes and then has no terminator in the file. With
// the shipped manifest (5 entries) the record is 832 bytes.
//
// An Inno Setup uninstall log ("unins000.dat") has the same first 192 bytes
// in shape: a 64-byte identification text that begins with "Inno" and the
// 128-byte application identifier (AppId); so one reader serves both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/install_manifest.h"
#include "engine/manifest_limits.h"

constexpr size_t kRecordHeadBytes = kRecordLinkBytes + kRecordNameBytes;

// 192 + 128 x count; a count of 0 or less gives 192.
size_t UninstallRecordSize(int32_t entryCount);

// Writes the record into out. A link name (with ".lnk") over 63 bytes or a
// display name over 127 bytes leaves its field all NUL rather than naming a
// different, cut-off file. Returns the record's size in bytes, or 0 (out
// untouched) when outBytes is too small.
size_t EncodeUninstallRecord(const char* shortcutName, const char* displayName, const NameTable& entries, uint8_t* out,
                             size_t outBytes);

// The two texts at the head of a record or Inno Setup log, each up to its
// first NUL within its block, NUL-terminated here.
struct RecordHead {
    char linkName[kRecordLinkBytes + 1];
    char displayName[kRecordNameBytes + 1];
};

// False when fewer than 192 bytes are given: a shorter file is not a record
// and is ignored as a whole.
bool ParseRecordHead(const uint8_t* bytes, size_t size, RecordHead& head);

// True when the first block is an Inno Setup identification text.
bool IsInnoSetupLog(const RecordHead& head);
