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

#include <string>

// The smallest of those forms. False when the encoder fails (out of
// memory); `stored` is then unspecified. The same bytes in give the same
// bytes out.
bool lzma_encode(const std::string& raw, std::string& stored);

// Always the filtered form (kLzmaFilteredMark, then the stream of the
// filtered bytes, lc = 3, lp = 0, pb = 2), whatever its size; false as above.
bool lzma_encode_filtered(const std::string& raw, std::string& stored);
