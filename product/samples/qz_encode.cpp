/*
 * Implements kavrin_encode: it checks the arguments, handles the special inputs "fail" and
 * "nulfirst", and otherwise writes "KV1:", two lowercase hex digits per input byte, "\nsum=" and
 * the decimal byte sum. The full output size is computed before any byte is written, so a buffer
 * that is too small is left untouched and *outLen keeps its value.
 */
#include "product/samples/qz_encode.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr char kHeader[] = "KV1:";
constexpr char kSumLabel[] = "\nsum=";

// Exact match only: the length must equal strlen(text), so "failx" or the three bytes "fai" do not
// count.
bool input_is(const char* in, int in_len, const char* text) {
    const std::size_t length = std::strlen(text);
    return static_cast<std::size_t>(in_len) == length && std::memcmp(in, text, length) == 0;
}

// Writes the decimal digits of `value` at `out`; returns how many (bytes).
int write_decimal(char* out, std::uint64_t value) {
    char digits[20];  // 2^64 - 1 has 20 decimal digits
    int count = 0;
    do {
        // Digits come out least significant first and are reversed into out; 195 gives '5', '9',
        // '1', then "195".
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i) out[i] = digits[count - 1 - i];
    return count;
}

int decimal_length(std::uint64_t value) {
    // Starts at 1 so that zero has one digit; it must agree with write_decimal's count, because
    // needed relies on it.
    int count = 1;
    while (value >= 10) {
        value /= 10;
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int QZ_CDECL kavrin_encode(char* out, int* outLen, const char* in, int inLen, int mode, int flags) {
    if (out == nullptr || outLen == nullptr || in == nullptr || inLen < 0 || *outLen < 0 || mode != kEncodeMode ||
        flags != kEncodeFlags) {
        return kBadArgument;
    }
    const std::int64_t capacity = *outLen;  // bytes
    if (input_is(in, inLen, "fail")) return kRequestedFailure;
    if (input_is(in, inLen, "nulfirst")) {
        static constexpr char kNulFirst[] = {'\0', 'x', '\n'};
        if (capacity < static_cast<std::int64_t>(sizeof kNulFirst)) {
            return kOutputTooSmall;
        }
        std::memcpy(out, kNulFirst, sizeof kNulFirst);
        *outLen = static_cast<int>(sizeof kNulFirst);
        return 0;
    }

    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    std::uint64_t sum = 0;
    // Each byte counts as 0..255, so even INT_MAX bytes of 0xFF fit in 64 bits.
    for (int i = 0; i < inLen; ++i) sum += bytes[i];
    // Computed in 64 bits: 2 * inLen alone can exceed INT_MAX.
    const std::int64_t needed = static_cast<std::int64_t>(sizeof kHeader - 1) + 2 * static_cast<std::int64_t>(inLen) +
                                static_cast<std::int64_t>(sizeof kSumLabel - 1) + decimal_length(sum);
    // For "ab": 4 + 2*2 + 5 + decimal_length(195) = 4 + 4 + 5 + 3 = 16 bytes.
    if (needed > capacity) return kOutputTooSmall;

    static constexpr char kHexDigits[] = "0123456789abcdef";
    char* at = out;
    std::memcpy(at, kHeader, sizeof kHeader - 1);
    at += sizeof kHeader - 1;
    for (int i = 0; i < inLen; ++i) {
        *at++ = kHexDigits[bytes[i] >> 4];
        *at++ = kHexDigits[bytes[i] & 0x0F];
    }
    std::memcpy(at, kSumLabel, sizeof kSumLabel - 1);
    at += sizeof kSumLabel - 1;
    at += write_decimal(at, sum);
    *outLen = static_cast<int>(at - out);
    return 0;
}
