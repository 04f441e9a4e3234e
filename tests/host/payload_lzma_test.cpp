// The installer's LZMA decoder (DecodeLzmaStored, the very code the Windows
// trees compile, on malloc here) against the manifest compiler's encoder:
// files of every shape come back byte for byte in chunks of at most
// kLzmaChunkBytes, whether encoded or kept as they are, the sink's error
// stops it, and every kind of damage is refused as kPayloadDamaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/payload_storage.h"
#include "tools/manifest_compiler/lzma_encode.h"

namespace {

struct Collected {
    std::string bytes;
    std::vector<uint32_t> chunks;
    size_t stopAfter = SIZE_MAX;  // chunks before the sink answers an error
};

uint32_t Collect(void* context, const uint8_t* bytes, uint32_t size) {
    Collected& c = *static_cast<Collected*>(context);
    if (c.chunks.size() == c.stopAfter) return 112;  // ERROR_DISK_FULL
    c.chunks.push_back(size);
    c.bytes.append(reinterpret_cast<const char*>(bytes), size);
    return kPayloadOk;
}

uint32_t Decode(const std::string& stored, Collected& c) {
    return DecodeLzmaStored(reinterpret_cast<const uint8_t*>(stored.data()), static_cast<uint32_t>(stored.size()),
                            Collect, &c);
}

std::string Encoded(const std::string& file) {
    std::string stored;
    EXPECT_TRUE(lzma_encode(file, stored));
    return stored;
}

// Bytes no encoder can shrink: a linear congruential generator's high bytes.
std::string Noise(size_t size, uint32_t seed) {
    std::string out(size, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}

std::string Text(size_t size) {
    std::string out;
    for (int line = 0; out.size() < size; ++line) out += "line " + std::to_string(line % 977) + " of the read-me\n";
    return out.substr(0, size);
}

void SetLittleEndian(std::string& stored, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) stored[at + i] = static_cast<char>(value >> (8 * i));
}

struct FileCase {
    const char* name;
    std::string file;
    bool kept;  // LZMA cannot shrink it: stored as it is behind the header
};

TEST(PayloadLzma, EveryFileComesBackByteForByteInBoundedChunks) {
    const std::vector<FileCase> files = {
        {"empty", "", true},
        {"one byte", "x", true},
        {"one chunk less one", Text(kLzmaChunkBytes - 1), false},
        {"one chunk and one", Text(kLzmaChunkBytes + 1), false},
        {"incompressible, several chunks", Noise(5 * kLzmaChunkBytes / 2, 7), true},
        {"text, noise and text again", Text(300000) + Noise(70000, 3) + Text(300000), false},
    };
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.name);
        const std::string stored = Encoded(f.file);
        Collected c;
        ASSERT_EQ(Decode(stored, c), kPayloadOk);
        EXPECT_EQ(c.bytes, f.file);
        for (uint32_t chunk : c.chunks) {
            EXPECT_GT(chunk, 0u);
            EXPECT_LE(chunk, kLzmaChunkBytes);
        }
        // The header: the size as 8 bytes; encoded, lc = 3, lp = 0, pb = 2 and
        // a dictionary of at least the file (64 KiB at least) and never above
        // what the decoder accepts; kept, the mark, no dictionary and the file.
        uint64_t size = 0;
        for (int i = 12; i >= 5; --i) size = (size << 8) | static_cast<uint8_t>(stored[i]);
        EXPECT_EQ(size, f.file.size());
        uint32_t dictionary = 0;
        for (int i = 4; i >= 1; --i) dictionary = (dictionary << 8) | static_cast<uint8_t>(stored[i]);
        if (f.kept) {
            EXPECT_EQ(static_cast<uint8_t>(stored[0]), kLzmaStoredMark);
            EXPECT_EQ(dictionary, 0u);
            EXPECT_EQ(stored.substr(kLzmaHeaderBytes), f.file);
        } else {
            EXPECT_EQ(static_cast<uint8_t>(stored[0]), 0x5d);
            EXPECT_GE(dictionary, std::max<size_t>(f.file.size(), 64 * 1024));
            EXPECT_LE(dictionary, std::max<size_t>(2 * f.file.size(), 64 * 1024));
            EXPECT_LT(stored.size(), f.file.size());
        }
        // The same file encodes to the same bytes.
        EXPECT_EQ(Encoded(f.file), stored);
    }
    EXPECT_LT(Encoded(Text(300000)).size(), 300000u / 20);
}

TEST(PayloadLzma, TheSinksErrorStopsTheDecoderAndIsAnswered) {
    const std::string stored = Encoded(Text(4 * kLzmaChunkBytes));
    Collected c;
    c.stopAfter = 2;
    EXPECT_EQ(Decode(stored, c), 112u);
    EXPECT_EQ(c.chunks.size(), 2u);
}

struct Damage {
    const char* name;
    std::string (*apply)(std::string stored);
};

// The header's size field off by one either way (the stored file is
// 4 * kLzmaChunkBytes long): in both forms the decoder must notice.
std::string SizeOneMore(std::string s) {
    SetLittleEndian(s, 5, 4 * kLzmaChunkBytes + 1, 8);
    return s;
}
std::string SizeOneLess(std::string s) {
    SetLittleEndian(s, 5, 4 * kLzmaChunkBytes - 1, 8);
    return s;
}

const Damage kDamages[] = {
    {"nothing at all", [](std::string) { return std::string(); }},
    {"the header only", [](std::string s) { return s.substr(0, kLzmaHeaderBytes); }},
    {"header cut", [](std::string s) { return s.substr(0, 9); }},
    {"cut short by half", [](std::string s) { return s.substr(0, s.size() / 2); }},
    {"last byte missing", [](std::string s) { return s.substr(0, s.size() - 1); }},
    {"bytes after the stream's end", [](std::string s) { return s + "tail"; }},
    {"one byte after the stream's end", [](std::string s) { return s + std::string(1, '\0'); }},
    {"size one more", SizeOneMore},
    {"size one less", SizeOneLess},
    {"size unknown (all ones)",
     [](std::string s) {
         SetLittleEndian(s, 5, ~uint64_t{0}, 8);
         return s;
     }},
    {"dictionary above 64 MiB",
     [](std::string s) {
         SetLittleEndian(s, 1, kLzmaMaxDictionaryBytes + 1, 4);
         return s;
     }},
    {"dictionary of 4 GiB less one",
     [](std::string s) {
         SetLittleEndian(s, 1, 0xFFFFFFFFu, 4);
         return s;
     }},
    {"properties byte out of range",
     [](std::string s) {
         s[0] = static_cast<char>(225);
         return s;
     }},
    {"range coder's first byte not 0",
     [](std::string s) {
         s[kLzmaHeaderBytes] = 1;
         return s;
     }},
    {"not an LZMA stream", [](std::string s) { return std::string(s.size(), 'x'); }},
};

// Damage to a file kept as it is: only the header and the length can show it.
const Damage kKeptDamages[] = {
    {"cut short by one", [](std::string s) { return s.substr(0, s.size() - 1); }},
    {"bytes after the file", [](std::string s) { return s + "tail"; }},
    {"size one more", SizeOneMore},
    {"size one less", SizeOneLess},
    {"a dictionary field",
     [](std::string s) {
         s[3] = 1;
         return s;
     }},
};

TEST(PayloadLzma, EveryDamageIsRefused) {
    const std::string file = Text(4 * kLzmaChunkBytes);
    const std::string stored = Encoded(file);
    const std::string noise = Noise(4 * kLzmaChunkBytes, 11);
    const std::string kept = Encoded(noise);
    ASSERT_EQ(static_cast<uint8_t>(kept[0]), kLzmaStoredMark);
    for (const Damage& damage : kKeptDamages) {
        SCOPED_TRACE(std::string("kept, ") + damage.name);
        Collected c;
        EXPECT_EQ(Decode(damage.apply(kept), c), kPayloadDamaged);
        EXPECT_EQ(c.bytes, "");
    }
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const std::string damaged = damage.apply(stored);
        ASSERT_NE(damaged, stored);
        Collected c;
        EXPECT_EQ(Decode(damaged, c), kPayloadDamaged);
        EXPECT_LE(c.bytes.size(), file.size());
        EXPECT_EQ(c.bytes, file.substr(0, c.bytes.size()));
    }
}

}  // namespace
