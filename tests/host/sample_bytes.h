// Test inputs shared by the payload tests of the host tree: a whole file's
// bytes, and seeded bytes that no compressor or branch filter finds much in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

// The file's bytes; empty, with a failed expectation, when it cannot be read.
inline std::string ReadSampleFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `size` bytes: a linear congruential generator's high bytes from `seed`.
inline std::string Noise(size_t size, uint32_t seed) {
    std::string out(size, '\0');
    for (char& c : out) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return out;
}
