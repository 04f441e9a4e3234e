// The x86 branch filter (engine/branch_filter_x86.h) against xz's liblzma,
// another implementation of the .xz format's x86 filter: on real PE files
// (32- and 64-bit) and on seeded bytes thick with E8/E9 opcodes and near
// displacements, both directions give xz's bytes exactly, whether the stream
// comes in one call or in pieces that cut instructions anywhere.
#include <gtest/gtest.h>

#include <lzma.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/branch_filter_x86.h"
#include "tests/host/sample_bytes.h"

namespace {

// Seeded bytes in which about one in eight is an opcode and about half of
// the rest are 0x00 or 0xFF: every path of the prefix mask is taken, also
// opcodes within 1 to 3 bytes of each other.
std::string Branchy(size_t size, uint32_t seed) {
    static const uint8_t kBytes[] = {0xE8, 0xE9, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
    std::string out(size, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 31 ? kBytes[(seed >> 24) & 7] : seed >> 16);
    }
    return out;
}

// The x86 filter has no raw form of its own in liblzma (it cannot end a
// chain): xz's filtered bytes are its x86 + LZMA2 chain decoded by LZMA2
// alone, and its unfiltered bytes are LZMA2 decoded by the whole chain.
std::string XzRaw(const std::string& in, bool filterOnEncode) {
    lzma_options_lzma options;
    EXPECT_FALSE(lzma_lzma_preset(&options, 0));
    const lzma_filter both[] = {{LZMA_FILTER_X86, nullptr}, {LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    const lzma_filter lzma2[] = {{LZMA_FILTER_LZMA2, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    std::string packed(in.size() + in.size() / 2 + 1024, '\0');
    size_t packedSize = 0;
    EXPECT_EQ(
        lzma_raw_buffer_encode(filterOnEncode ? both : lzma2, nullptr, reinterpret_cast<const uint8_t*>(in.data()),
                               in.size(), reinterpret_cast<uint8_t*>(packed.data()), &packedSize, packed.size()),
        LZMA_OK);
    std::string out(in.size(), '\0');
    size_t inPos = 0;
    size_t outSize = 0;
    EXPECT_EQ(
        lzma_raw_buffer_decode(filterOnEncode ? lzma2 : both, nullptr, reinterpret_cast<const uint8_t*>(packed.data()),
                               &inPos, packedSize, reinterpret_cast<uint8_t*>(out.data()), &outSize, out.size()),
        LZMA_OK);
    EXPECT_EQ(outSize, in.size());
    return out;
}

std::string XzEncoded(const std::string& file) { return XzRaw(file, true); }
std::string XzDecoded(const std::string& filtered) { return XzRaw(filtered, false); }

// Ours, fed `piece` bytes at a time as a stream: what a call leaves (at most
// 4 bytes) leads the next one; the stream's last bytes stay as they are.
std::string Ours(const std::string& in, size_t piece, bool encoding) {
    BranchFilterX86 filter;
    std::string out;
    std::string pending;
    for (size_t at = 0; at < in.size(); at += piece) {
        pending += in.substr(at, piece);
        uint8_t* bytes = reinterpret_cast<uint8_t*>(pending.data());
        const size_t done = encoding ? BranchFilterX86Encode(filter, bytes, pending.size())
                                     : BranchFilterX86Decode(filter, bytes, pending.size());
        EXPECT_LE(done, pending.size());
        if (pending.size() >= 5) {
            EXPECT_GE(done + 4, pending.size());
        }
        out += pending.substr(0, done);
        pending.erase(0, done);
    }
    return out + pending;
}

// Where two outputs first differ, and their sizes: a short message for
// files of megabytes.
testing::AssertionResult SameBytes(const std::string& ours, const std::string& xz) {
    size_t at = 0;
    while (at < ours.size() && at < xz.size() && ours[at] == xz[at]) ++at;
    if (at == ours.size() && at == xz.size()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "first difference at byte " << at << " of " << ours.size() << " (ours) and "
                                       << xz.size() << " (xz)";
}

struct Sample {
    const char* name;
    std::string file;
};

std::vector<Sample> Samples() {
    return {
        {"32-bit PE (i686 zlib1.dll)", ReadSampleFile(KAVRIN_PE_SAMPLE_I686)},
        {"64-bit PE (x86-64 zlib1.dll)", ReadSampleFile(KAVRIN_PE_SAMPLE_X86_64)},
        {"64-bit PE (Wine's ntdll.dll)", ReadSampleFile(KAVRIN_PE_SAMPLE_LARGE)},
        {"opcodes and near bytes", Branchy(200000, 5)},
        {"noise", Noise(100000, 9)},
        {"an opcode at the very end", std::string("abc\xe8\x01\x02\x03\x00", 8)},
        {"an opcode cut by the end", std::string("abcd\xe8\x01\x02\x00", 8)},
        {"opcodes only", std::string(64, '\xe8')},
        {"four bytes", std::string("\xe8\0\0\0", 4)},
        {"empty", ""},
    };
}

// Whole, and in pieces of 1 to 9 bytes (every cut of an instruction, also
// several calls that each convert nothing), of the installer's chunk less
// one, of the chunk and of an odd size.
const size_t kPieces[] = {1, 2, 3, 4, 5, 6, 7, 9, 65535, 65536, 100003};

TEST(BranchFilterX86, EncodesAsXzDoesInEveryPiecing) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        const std::string expected = XzEncoded(s.file);
        ASSERT_EQ(expected.size(), s.file.size());
        EXPECT_TRUE(SameBytes(Ours(s.file, s.file.size() + 1, true), expected));
        for (size_t piece : kPieces) {
            SCOPED_TRACE(piece);
            EXPECT_TRUE(SameBytes(Ours(s.file, piece, true), expected));
        }
    }
}

TEST(BranchFilterX86, DecodesAsXzDoesInEveryPiecing) {
    for (const Sample& s : Samples()) {
        SCOPED_TRACE(s.name);
        // xz's filtered file comes back to the file; any bytes at all are
        // read as xz reads them.
        const std::string filtered = XzEncoded(s.file);
        EXPECT_TRUE(SameBytes(XzDecoded(filtered), s.file));
        const std::string asFiltered = XzDecoded(s.file);
        for (size_t piece : kPieces) {
            SCOPED_TRACE(piece);
            EXPECT_TRUE(SameBytes(Ours(filtered, piece, false), s.file));
            EXPECT_TRUE(SameBytes(Ours(s.file, piece, false), asFiltered));
        }
    }
}

TEST(BranchFilterX86, ConvertsTheCallsOfRealCode) {
    // In a real program many displacements become addresses; noise keeps
    // almost all of its bytes.
    const auto changed = [](const std::string& a, const std::string& b) {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        return n;
    };
    for (const char* path : {KAVRIN_PE_SAMPLE_I686, KAVRIN_PE_SAMPLE_X86_64}) {
        SCOPED_TRACE(path);
        const std::string file = ReadSampleFile(path);
        EXPECT_GT(changed(file, Ours(file, 65536, true)), file.size() / 100);
    }
    const std::string noise = Noise(100000, 9);
    EXPECT_LT(changed(noise, Ours(noise, 65536, true)), noise.size() / 100);
    // One call at offset 0x1000 to 0x2000: displacement 0x2000 - 0x1005
    // becomes the address 0x2000, and back.
    std::string code(0x1010, '\x90');
    code.replace(0x1000, 5, std::string("\xe8\xfb\x0f\x00\x00", 5));
    std::string absolute = code;
    absolute.replace(0x1000, 5, std::string("\xe8\x00\x20\x00\x00", 5));
    EXPECT_EQ(Ours(code, 7, true), absolute);
    EXPECT_EQ(Ours(absolute, 7, false), code);
}

}  // namespace
