// The installer's LZMA decoder (DecodeLzmaStored, the very code the Windows
// trees compile, on malloc here) against the manifest compiler's encoder:
// files of every shape come back byte for byte in chunks of at most
// kLzmaChunkBytes, whether encoded, encoded after the x86 branch filter or
// kept as they are, the sink's error stops it, and every kind of damage is
// refused as kPayloadDamaged.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/payload_storage.h"
#include "tests/host/sample_bytes.h"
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

// `stored` gives back `file` whole, in chunks of 1 to kLzmaChunkBytes bytes.
void ExpectDecodesTo(const std::string& stored, const std::string& file) {
    Collected c;
    ASSERT_EQ(Decode(stored, c), kPayloadOk);
    EXPECT_EQ(c.bytes, file);
    for (uint32_t chunk : c.chunks) {
        EXPECT_GT(chunk, 0u);
        EXPECT_LE(chunk, kLzmaChunkBytes);
    }
}

std::string Encoded(const std::string& file) {
    std::string stored;
    EXPECT_TRUE(lzma_encode(file, stored));
    return stored;
}

std::string EncodedFiltered(const std::string& file) {
    std::string stored;
    EXPECT_TRUE(lzma_encode_filtered(file, stored));
    return stored;
}

// A real program (KAVRIN_PE_SAMPLE_*: paths of PE files on this machine).
std::string Program(const char* path) { return ReadSampleFile(path); }

std::string Text(size_t size) {
    std::string out;
    for (int line = 0; out.size() < size; ++line) out += "line " + std::to_string(line % 977) + " of the read-me\n";
    return out.substr(0, size);
}

// A 24-bit bitmap's pixels, as a picture editor saves them: rows of
// three-byte pixels, a smooth gradient with a little seeded noise in one
// channel.
std::string Bitmap24(int width, int height, uint32_t seed) {
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            out += static_cast<char>(x / 2);
            out += static_cast<char>(y + static_cast<int>(seed >> 30));
            out += static_cast<char>((x + y) / 4);
        }
    }
    return out;
}

constexpr uint8_t kDefaultProperties = 0x5d;  // lc = 3, lp = 0, pb = 2

void SetLittleEndian(std::string& stored, size_t at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) stored[at + i] = static_cast<char>(value >> (8 * i));
}

// How the manifest compiler stores a file.
enum class Form {
    kKept,       // LZMA cannot shrink it: as it is behind the header
    kEncoded,    // one LZMA stream
    kReModeled,  // one LZMA stream, with another literal model than the default
    kFiltered,   // a program: the mark, then one LZMA stream of it after the x86 branch filter
};

struct FileCase {
    const char* name;
    std::string file;
    Form form;
};

TEST(PayloadLzma, EveryFileComesBackByteForByteInBoundedChunks) {
    const std::vector<FileCase> files = {
        {"empty", "", Form::kKept},
        {"one byte", "x", Form::kKept},
        {"one chunk less one", Text(kLzmaChunkBytes - 1), Form::kEncoded},
        {"one chunk and one", Text(kLzmaChunkBytes + 1), Form::kEncoded},
        {"incompressible, several chunks", Noise(5 * kLzmaChunkBytes / 2, 7), Form::kKept},
        {"text, noise and text again", Text(300000) + Noise(70000, 3) + Text(300000), Form::kEncoded},
        {"a 32-bit program", Program(KAVRIN_PE_SAMPLE_I686), Form::kFiltered},
        {"a 64-bit program", Program(KAVRIN_PE_SAMPLE_X86_64), Form::kFiltered},
        {"text that starts as a program does", "MZ" + Text(100000), Form::kEncoded},
        // Three-byte pixels gain nothing from the default's two position
        // bits, whether the models were tried on the whole file or on its
        // first MiB only.
        {"a 24-bit bitmap", Bitmap24(300, 200, 5), Form::kReModeled},
        {"a bitmap above the trial's size", Bitmap24(700, 600, 9), Form::kReModeled},
    };
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.name);
        const std::string stored = Encoded(f.file);
        ExpectDecodesTo(stored, f.file);
        if (testing::Test::HasFatalFailure()) return;
        // The header (after the mark when filtered): the size as 8 bytes;
        // encoded, one of the literal models tried and a dictionary of at
        // least the file (64 KiB at least) and never above what the decoder
        // accepts; kept, the mark, no dictionary and the file.
        const int header = f.form == Form::kFiltered ? 1 : 0;
        if (f.form == Form::kFiltered) {
            EXPECT_EQ(static_cast<uint8_t>(stored[0]), kLzmaFilteredMark);
        }
        uint64_t size = 0;
        for (int i = header + 12; i >= header + 5; --i) size = (size << 8) | static_cast<uint8_t>(stored[i]);
        EXPECT_EQ(size, f.file.size());
        uint32_t dictionary = 0;
        for (int i = header + 4; i >= header + 1; --i) dictionary = (dictionary << 8) | static_cast<uint8_t>(stored[i]);
        if (f.form == Form::kKept) {
            EXPECT_EQ(static_cast<uint8_t>(stored[0]), kLzmaStoredMark);
            EXPECT_EQ(dictionary, 0u);
            EXPECT_EQ(stored.substr(kLzmaHeaderBytes), f.file);
        } else {
            EXPECT_TRUE(IsTriedLzmaModel(static_cast<uint8_t>(stored[header]))) << int(uint8_t(stored[header]));
            if (f.form == Form::kReModeled) {
                EXPECT_NE(static_cast<uint8_t>(stored[header]), kDefaultProperties);
            }
            EXPECT_GE(dictionary, std::max<size_t>(f.file.size(), 64 * 1024));
            EXPECT_LE(dictionary, std::max<size_t>(2 * f.file.size(), 64 * 1024));
            EXPECT_LT(stored.size(), f.file.size());
        }
        // The filter pays on a program: the same bytes without the "MZ" that
        // makes the compiler try it come out larger.
        if (f.form == Form::kFiltered) {
            std::string unmarked = f.file;
            unmarked[0] = 'N';
            const std::string plain = Encoded(unmarked);
            EXPECT_TRUE(IsTriedLzmaModel(static_cast<uint8_t>(plain[0])));
            EXPECT_LT(stored.size(), plain.size());
        }
        // The same file encodes to the same bytes.
        EXPECT_EQ(Encoded(f.file), stored);
    }
    EXPECT_LT(Encoded(Text(300000)).size(), 300000u / 20);
}

// The first 4 * kLzmaChunkBytes of a real 64-bit program, whose filtered
// form has converted calls in every chunk.
std::string ProgramStart() { return Program(KAVRIN_PE_SAMPLE_LARGE).substr(0, 4 * kLzmaChunkBytes); }

TEST(PayloadLzma, TheSinksErrorStopsTheDecoderAndIsAnswered) {
    for (const std::string& stored : {Encoded(Text(4 * kLzmaChunkBytes)), EncodedFiltered(ProgramStart())}) {
        Collected c;
        c.stopAfter = 2;
        EXPECT_EQ(Decode(stored, c), 112u);
        EXPECT_EQ(c.chunks.size(), 2u);
    }
}

// The filtered form where the decoder's chunks cut a converted call: a call
// (E8, a near displacement) ends 0 to 5 bytes after each multiple of
// kLzmaChunkBytes, in text that has no other E8 or E9 byte. Also the
// shortest files, which the filter leaves as they are.
TEST(PayloadLzma, TheFilteredFormComesBackWhereverChunksCutACall) {
    std::vector<FileCase> files = {
        {"empty", "", Form::kFiltered},
        {"a lone opcode", "\xe8", Form::kFiltered},
        {"a call without its last byte", std::string("\xe8\x10\0\0", 4), Form::kFiltered},
        {"a whole call", std::string("\xe8\x10\0\0\0", 5), Form::kFiltered},
    };
    static const char* const kNames[] = {"call ends at a chunk's end", "call ends 1 byte after a chunk's end",
                                         "call ends 2 bytes after",    "call ends 3 bytes after",
                                         "call ends 4 bytes after",    "call starts at a chunk's start"};
    for (size_t after = 0; after <= 5; ++after) {
        std::string file = Text(3 * kLzmaChunkBytes + 100);
        for (size_t chunk = 1; chunk <= 3; ++chunk) {
            file.replace(chunk * kLzmaChunkBytes + after - 5, 5, std::string("\xe8\x34\x12\x00\x00", 5));
        }
        files.push_back({kNames[after], file, Form::kFiltered});
    }
    // The first chunk ends with bytes held back (text), and a call ends
    // exactly one chunk further on: with those bytes in front, the second
    // chunk must be shorter, or the sink would get more than a chunk.
    std::string file = Text(3 * kLzmaChunkBytes);
    file.replace(2 * kLzmaChunkBytes - 5, 5, std::string("\xe8\x34\x12\x00\x00", 5));
    files.push_back({"a call ends a chunk after bytes held back", file, Form::kFiltered});
    for (const FileCase& f : files) {
        SCOPED_TRACE(f.name);
        const std::string stored = EncodedFiltered(f.file);
        ASSERT_EQ(static_cast<uint8_t>(stored[0]), kLzmaFilteredMark);
        ExpectDecodesTo(stored, f.file);
        if (testing::Test::HasFatalFailure()) return;
        // The stream behind the mark holds the filtered bytes: the calls
        // were converted (a call needs all 5 bytes and a position).
        Collected inner;
        ASSERT_EQ(Decode(stored.substr(1), inner), kPayloadOk);
        if (f.file.size() > 5) {
            EXPECT_NE(inner.bytes, f.file);
        }
    }
}

struct Damage {
    const char* name;
    // `header`: where the .lzma header starts (after the filtered form's mark)
    std::string (*apply)(std::string stored, size_t header);
};

// The header's size field off by one either way (the stored file is
// 4 * kLzmaChunkBytes long): in every form the decoder must notice.
std::string SizeOneMore(std::string s, size_t header) {
    SetLittleEndian(s, header + 5, 4 * kLzmaChunkBytes + 1, 8);
    return s;
}
std::string SizeOneLess(std::string s, size_t header) {
    SetLittleEndian(s, header + 5, 4 * kLzmaChunkBytes - 1, 8);
    return s;
}

const Damage kDamages[] = {
    {"nothing at all", [](std::string, size_t) { return std::string(); }},
    {"the header only", [](std::string s, size_t header) { return s.substr(0, header + kLzmaHeaderBytes); }},
    {"header cut", [](std::string s, size_t header) { return s.substr(0, header + 9); }},
    {"cut short by half", [](std::string s, size_t) { return s.substr(0, s.size() / 2); }},
    {"last byte missing", [](std::string s, size_t) { return s.substr(0, s.size() - 1); }},
    {"bytes after the stream's end", [](std::string s, size_t) { return s + "tail"; }},
    {"one byte after the stream's end", [](std::string s, size_t) { return s + std::string(1, '\0'); }},
    {"size one more", SizeOneMore},
    {"size one less", SizeOneLess},
    {"size unknown (all ones)",
     [](std::string s, size_t header) {
         SetLittleEndian(s, header + 5, ~uint64_t{0}, 8);
         return s;
     }},
    {"dictionary above 64 MiB",
     [](std::string s, size_t header) {
         SetLittleEndian(s, header + 1, kLzmaMaxDictionaryBytes + 1, 4);
         return s;
     }},
    {"dictionary of 4 GiB less one",
     [](std::string s, size_t header) {
         SetLittleEndian(s, header + 1, 0xFFFFFFFFu, 4);
         return s;
     }},
    {"properties byte out of range",
     [](std::string s, size_t header) {
         s[header] = static_cast<char>(225);
         return s;
     }},
    {"range coder's first byte not 0",
     [](std::string s, size_t header) {
         s[header + kLzmaHeaderBytes] = 1;
         return s;
     }},
    {"not an LZMA stream", [](std::string s, size_t) { return std::string(s.size(), 'x'); }},
    // The marks where a properties byte belongs: never a form of their own.
    {"the kept form's mark",
     [](std::string s, size_t header) {
         s[header] = static_cast<char>(kLzmaStoredMark);
         return s;
     }},
    {"the filtered form's mark",
     [](std::string s, size_t header) {
         s[header] = static_cast<char>(kLzmaFilteredMark);
         return s;
     }},
};

// Damage to a file kept as it is: only the header and the length can show it.
const Damage kKeptDamages[] = {
    {"cut short by one", [](std::string s, size_t) { return s.substr(0, s.size() - 1); }},
    {"bytes after the file", [](std::string s, size_t) { return s + "tail"; }},
    {"size one more", SizeOneMore},
    {"size one less", SizeOneLess},
    {"a dictionary field",
     [](std::string s, size_t) {
         s[3] = 1;
         return s;
     }},
};

TEST(PayloadLzma, EveryDamageIsRefused) {
    const std::string noise = Noise(4 * kLzmaChunkBytes, 11);
    const std::string kept = Encoded(noise);
    ASSERT_EQ(static_cast<uint8_t>(kept[0]), kLzmaStoredMark);
    for (const Damage& damage : kKeptDamages) {
        SCOPED_TRACE(std::string("kept, ") + damage.name);
        Collected c;
        EXPECT_EQ(Decode(damage.apply(kept, 0), c), kPayloadDamaged);
        EXPECT_EQ(c.bytes, "");
    }
    // Every damage of a stream, in both forms that hold one: whatever came
    // out before it was noticed is the file's start.
    struct StreamForm {
        const char* name;
        std::string file;
        std::string stored;
        size_t header;
    };
    const std::string text = Text(4 * kLzmaChunkBytes);
    const std::string program = ProgramStart();
    const StreamForm forms[] = {
        {"encoded", text, Encoded(text), 0},
        {"filtered", program, EncodedFiltered(program), 1},
    };
    for (const StreamForm& form : forms) {
        ASSERT_TRUE(IsTriedLzmaModel(static_cast<uint8_t>(form.stored[form.header])));
        for (const Damage& damage : kDamages) {
            SCOPED_TRACE(std::string(form.name) + ", " + damage.name);
            const std::string damaged = damage.apply(form.stored, form.header);
            ASSERT_NE(damaged, form.stored);
            Collected c;
            EXPECT_EQ(Decode(damaged, c), kPayloadDamaged);
            EXPECT_LE(c.bytes.size(), form.file.size());
            EXPECT_EQ(c.bytes, form.file.substr(0, c.bytes.size()));
        }
    }
}

}  // namespace
