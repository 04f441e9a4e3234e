// One payload entry as one LZMA stream in the .lzma ("alone") form the
// installer's DecodeLzmaStored reads (engine/payload_storage.h): 5 bytes of
// properties, the size in 8 bytes little endian, the data and its end marker
// (the installer requires it: it shows a size field that disagrees with the
// data). Encoded by the LZMA SDK's encoder (Debian's lzma-dev), with the
// literal and position model (lc, lp, pb in the properties byte) that gives
// the smallest stream of a few tried on the entry. A program whose stream
// comes out smaller after the x86 branch filter is stored so, behind
// kLzmaFilteredMark; a file no stream would shrink is kept as it is behind
// the header, marked by kLzmaStoredMark (engine/payload_storage.h).
#pragma once

#include <cstdint>
#include <string>

// How the encoder models literals and positions: lc high bits of the byte
// before, lp and pb low bits of the position.
struct LzmaLiteralModel {
    unsigned lc, lp, pb;
};

// The models each entry is tried with, the SDK's default first. On the
// benchmark's programs, texts and bitmaps: texts come out 0.2-0.4 % smaller
// with lc = 4 or 1 and pb = 0, programs up to 0.6 % with lc = 1 and pb = 0,
// and 24-bit bitmaps 12-18 % with lc = 0 or 1 and lp = pb = 0 or 1 (a pixel
// is three bytes, so no position bit helps it as the default's pb = 2 would
// help 4-byte values). lp = pb = 2 was never the smallest. The price is the
// compiler's time: 145 s against 45 s with the default alone on the
// benchmark's 100 MiB on one thread, where the stored payload came out 0.9 % smaller.
constexpr LzmaLiteralModel kLzmaLiteralModels[] = {{3, 0, 2}, {1, 0, 0}, {4, 0, 0}, {0, 1, 1}};

// A model as the stream's properties byte holds it.
constexpr uint8_t LzmaPropertiesByte(const LzmaLiteralModel& m) {
    return static_cast<uint8_t>((m.pb * 5 + m.lp) * 9 + m.lc);
}

// Whether a stream's properties byte names one of the tried models.
constexpr bool IsTriedLzmaModel(uint8_t properties) {
    for (const LzmaLiteralModel& model : kLzmaLiteralModels) {
        if (properties == LzmaPropertiesByte(model)) return true;
    }
    return false;
}

// The smallest of those forms. False when the encoder fails (out of
// memory); `stored` is then unspecified. The same bytes in give the same
// bytes out.
bool lzma_encode(const std::string& raw, std::string& stored);

// Always the filtered form (kLzmaFilteredMark, then the stream of the
// filtered bytes, lc = 3, lp = 0, pb = 2), whatever its size; false as above.
bool lzma_encode_filtered(const std::string& raw, std::string& stored);
