// The installer's own memmove and memcmp (startup/runtime_functions.cpp),
// compiled here under other names (tests/host/CMakeLists.txt), against the C
// library's as the oracle: every length from 0 to 64 bytes, at every start
// within a 16-byte alignment, overlapping both ways and not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" void* installer_memmove(void* to, const void* from, size_t size);
extern "C" int installer_memcmp(const void* first, const void* second, size_t size);

namespace {

constexpr size_t kMaxLength = 64;  // bytes
constexpr size_t kAlignments = 16;
// The source starts within a 16-byte alignment after room for a whole copy
// and an alignment below it; the destination anywhere from a copy and an
// alignment below the source to as far above it. A margin on each side must
// stay untouched.
constexpr size_t kMargin = 16;
constexpr size_t kArena = kMargin + 3 * (kMaxLength + kAlignments) + kMargin;

// Bytes that differ from one position to the next, with and without the top
// bit, so that a byte copied from a wrong place or a signed compare shows.
std::vector<unsigned char> Pattern(size_t size, unsigned seed) {
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((i * 151 + seed * 29 + 7) & 0xFF);
    return bytes;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Every destination within reach of the source: both overlaps, the same
// place, and the disjoint neighbours on either side.
TEST(RuntimeFunctions, MemmoveMatchesTheCLibraryOnEveryOverlap) {
    size_t cases = 0, backward = 0, forward = 0;
    for (size_t length = 0; length <= kMaxLength; ++length) {
        for (size_t alignment = 0; alignment < kAlignments; ++alignment) {
            const size_t source = kMargin + kMaxLength + kAlignments + alignment;
            for (size_t target = source - length - kAlignments; target <= source + length + kAlignments; ++target) {
                std::vector<unsigned char> ours = Pattern(kArena, static_cast<unsigned>(length + alignment));
                std::vector<unsigned char> expected = ours;
                void* const result = installer_memmove(ours.data() + target, ours.data() + source, length);
                std::memmove(expected.data() + target, expected.data() + source, length);
                ASSERT_EQ(result, ours.data() + target) << "returns its destination";
                const auto wrong = std::mismatch(ours.begin(), ours.end(), expected.begin()).first;
                ASSERT_TRUE(wrong == ours.end()) << "length " << length << ", from " << source << " to " << target
                                                 << ": first wrong byte at " << (wrong - ours.begin());
                ++cases;
                backward += target > source && target < source + length;
                forward += target < source && target + length > source;
            }
        }
    }
    // Both overlaps were among the cases, not only disjoint copies.
    EXPECT_GT(backward, 10000u);
    EXPECT_GT(forward, 10000u);
    EXPECT_GT(cases, backward + forward);
}

TEST(RuntimeFunctions, MemcmpHasTheCLibrarysSignForEveryFirstDifference) {
    size_t cases = 0;
    for (size_t length = 0; length <= kMaxLength; ++length) {
        for (size_t first = 0; first < kAlignments; ++first) {
            for (size_t second = 0; second < kAlignments; ++second) {
                // No difference, then the first difference at each place, with the
                // byte above or below (0x7F against 0x80 among them: unsigned).
                for (size_t at = 0; at <= length; ++at) {
                    for (const unsigned char other : {0x00, 0x7F, 0x80, 0xFF}) {
                        std::vector<unsigned char> a(kAlignments + kMaxLength + 1), b(a.size());
                        const std::vector<unsigned char> bytes = Pattern(length + 1, static_cast<unsigned>(at));
                        std::memcpy(a.data() + first, bytes.data(), length + 1);
                        std::memcpy(b.data() + second, bytes.data(), length + 1);
                        if (at < length) b[second + at] = other;
                        // The byte after the compared ones differs: it must not count.
                        b[second + length] ^= 0x55;
                        const int ours = installer_memcmp(a.data() + first, b.data() + second, length);
                        const int expected = std::memcmp(a.data() + first, b.data() + second, length);
                        ASSERT_EQ(Sign(ours), Sign(expected)) << "length " << length << ", at " << at << ", byte "
                                                              << int{other} << ", starts " << first << "/" << second;
                        ASSERT_EQ(ours, -installer_memcmp(b.data() + second, a.data() + first, length));
                        ++cases;
                    }
                }
            }
        }
    }
    EXPECT_GT(cases, 500000u);
}

}  // namespace
