// The uninstall-record reader on any file an earlier installation (or anyone
// who can write the install folder) left, and the encoder on any names: the
// texts read back stay within their blocks and terminated, and a record
// encoded from names that fit reads back as those names.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/uninstall_record.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

void ReadAnyFile(const uint8_t* data, size_t size) {
    // An exact-size copy: ASan sees any read past the file's end.
    std::vector<uint8_t> file(data, data + size);
    RecordHead head;
    std::memset(&head, 0x55, sizeof head);
    const bool parsed = ParseRecordHead(file.data(), file.size(), head);
    FUZZ_CHECK(parsed == (size >= kRecordHeadBytes));
    const size_t link = strnlen(head.linkName, sizeof head.linkName);
    const size_t name = strnlen(head.displayName, sizeof head.displayName);
    FUZZ_CHECK(link <= kRecordLinkBytes && name <= kRecordNameBytes);
    if (!parsed) {
        FUZZ_CHECK(link == 0 && name == 0);
        return;
    }
    FUZZ_CHECK(std::memcmp(head.linkName, file.data(), link) == 0);
    FUZZ_CHECK(std::memcmp(head.displayName, file.data() + kRecordLinkBytes, name) == 0);
    IsInnoSetupLog(head);
}

// The input as names: shortcut, display name and entries, separated by NUL.
void EncodeAndReadBack(const uint8_t* data, size_t size) {
    std::vector<std::string> texts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            texts.emplace_back();
        } else {
            texts.back().push_back(static_cast<char>(data[i]));
        }
    }
    while (texts.size() < 2) texts.emplace_back();
    std::vector<const char*> entries;
    for (size_t i = 2; i < texts.size() && entries.size() < 64; ++i) entries.push_back(texts[i].c_str());
    const NameTable table{static_cast<int32_t>(entries.size()), entries.data()};

    const size_t expected = UninstallRecordSize(table.count);
    std::vector<uint8_t> tooSmall(expected - 1, 0xAA);
    FUZZ_CHECK(EncodeUninstallRecord(texts[0].c_str(), texts[1].c_str(), table, tooSmall.data(), tooSmall.size()) == 0);
    for (uint8_t byte : tooSmall) FUZZ_CHECK(byte == 0xAA);

    std::vector<uint8_t> record(expected);
    FUZZ_CHECK(EncodeUninstallRecord(texts[0].c_str(), texts[1].c_str(), table, record.data(), record.size()) ==
               expected);
    RecordHead head;
    FUZZ_CHECK(ParseRecordHead(record.data(), record.size(), head));
    const std::string link = texts[0] + ".lnk";
    FUZZ_CHECK(std::string(head.linkName) == (link.size() < kRecordLinkBytes ? link : std::string()));
    FUZZ_CHECK(std::string(head.displayName) == (texts[1].size() < kRecordNameBytes ? texts[1] : std::string()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const uint8_t* field = record.data() + kRecordHeadBytes + i * kRecordEntryBytes;
        const size_t kept = texts[2 + i].size() < kRecordEntryBytes ? texts[2 + i].size() : kRecordEntryBytes;
        FUZZ_CHECK(std::memcmp(field, texts[2 + i].data(), kept) == 0);
        for (size_t j = kept; j < kRecordEntryBytes; ++j) FUZZ_CHECK(field[j] == 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadAnyFile(data, size);
    EncodeAndReadBack(data, size);
    return 0;
}
