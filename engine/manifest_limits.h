// The sizes of the installer's fields that a product manifest's texts must
// fit, and the payload's resource ids. The installer's buffers and the
// manifest compiler's checks (tools/manifest_compiler) both take them from
// here, so a text the compiler accepts always fits the field it fills.
// Portable: no Windows header, nothing but constants.
#pragma once

#include <cstddef>

// Bytes of one name-table entry and of every narrow path buffer, terminator
// included.
constexpr int kNameBytes = 260;

// Payload entry i is the resource of type "IKV" with id kPayloadFirstId + i.
constexpr int kPayloadFirstId = 5000;

// The optional-offer slots and the bytes of each slot's texts, terminator
// included.
constexpr int kMaxOffers = 5;
constexpr int kOfferLabelBytes = 20;
constexpr int kOfferTextBytes = 1000;

// The fields of the uninstall record "uninstall.dat" (engine/uninstall_record.h),
// in bytes: the link name (ShortcutName + ".lnk"), the display name, and each
// uninstall entry.
constexpr size_t kRecordLinkBytes = 64;
constexpr size_t kRecordNameBytes = 128;
constexpr size_t kRecordEntryBytes = 128;
