// The sales-id parser on any installer path and any output size: the first
// byte of the input is the output buffer's size (0 to 255 bytes), the rest the
// code page 936 path. An id found is a non-empty text of the path between a
// "+" and a ".", and fits the buffer with its terminator; a refusal leaves the
// buffer empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/sales_id.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t outBytes = data[0];
    std::string path(reinterpret_cast<const char*>(data + 1), size - 1);
    path = path.substr(0, path.find('\0'));
    // Exact sizes: ASan sees a write past the buffer or a read past the path.
    std::vector<char> pathBytes(path.begin(), path.end());
    pathBytes.push_back('\0');
    std::vector<char> out(outBytes, '\x55');
    const bool found = ParseSalesId(pathBytes.data(), out.data(), out.size());
    if (outBytes == 0) {
        FUZZ_CHECK(!found);
        return 0;
    }
    const size_t length = strnlen(out.data(), out.size());
    FUZZ_CHECK(length < outBytes);
    if (!found) {
        FUZZ_CHECK(length == 0);
        return 0;
    }
    FUZZ_CHECK(length > 0);
    FUZZ_CHECK(path.find("+" + std::string(out.data(), length) + ".") != std::string::npos);
    return 0;
}
