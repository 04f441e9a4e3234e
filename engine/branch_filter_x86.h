// The x86 branch filter of the .xz format (its "x86" BCJ filter, start
// offset 0), which makes x86 and x86-64 code compress better: the 32-bit
// displacement after a CALL (E8) or JMP (E9) opcode is relative to the next
// instruction, so calls to one function differ at every call site; turned
// into the absolute address (encoding) they repeat, and LZMA finds them.
// Decoding turns them back. Which E8/E9 bytes count as opcodes follows a
// small state carried from byte to byte (which of the few bytes before held
// an opcode left as it was), so encoder and decoder take the same ones.
//
// Streaming: each call converts what it can of `bytes` in place and answers
// how many leading bytes are final. The rest (at most 4, an opcode whose
// displacement has not all come yet) must lead the next call, followed by
// the stream's next bytes; at the stream's end they stay as they are. The
// output does not depend on how the stream is cut into calls. Positions are
// stream offsets modulo 2^32, as in the .xz format.
//
// Portable, no Windows header: the manifest compiler encodes with it, the
// installer decodes with it (engine/payload_lzma.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

struct BranchFilterX86 {
    uint32_t position = 0;         // stream offset of the bytes the next call starts with
    uint32_t lastOpcode = 0u - 5;  // stream offset of the last E8/E9 looked at (none: 5 before the start)
    uint32_t heldOpcodes = 0;      // the prefix mask: opcodes left as they were just before
};

// Relative displacements to absolute addresses (the manifest compiler).
size_t BranchFilterX86Encode(BranchFilterX86& filter, uint8_t* bytes, size_t size);

// Absolute addresses back to relative displacements (the installer).
size_t BranchFilterX86Decode(BranchFilterX86& filter, uint8_t* bytes, size_t size);
