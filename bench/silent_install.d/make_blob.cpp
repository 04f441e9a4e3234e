// Writes a file of pseudo-random bytes that depend only on the seed: the
// large payload files of the benchmark, the same on every machine and run.
// Random bytes also keep any compression from shrinking them.
// Usage: make_blob <output file> <bytes> <seed>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// splitmix64: a small, fast generator whose whole state is one 64-bit word.
uint64_t next_word(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_blob <output file> <bytes> <seed>\n");
        return 2;
    }
    const uint64_t total = std::stoull(argv[2]);
    uint64_t state = std::stoull(argv[3]);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::vector<unsigned char> chunk(1 << 20);  // 1 MiB per write
    for (uint64_t written = 0; written < total;) {
        for (size_t i = 0; i < chunk.size(); i += 8) {
            const uint64_t word = next_word(state);
            for (int b = 0; b < 8; ++b) chunk[i + b] = static_cast<unsigned char>(word >> (8 * b));
        }
        const size_t n = static_cast<size_t>(std::min<uint64_t>(chunk.size(), total - written));
        if (std::fwrite(chunk.data(), 1, n, out) != n) {
            std::perror(argv[1]);
            std::fclose(out);
            return 1;
        }
        written += n;
    }
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
