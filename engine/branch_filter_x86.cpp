#include "engine/branch_filter_x86.h"

namespace {

constexpr size_t kInstructionBytes = 5;  // the opcode and its 32-bit displacement

// A displacement's top byte that says "near": 0x00 forwards, 0xFF backwards
// (within 16 MiB). Only such displacements are converted.
bool IsNearTop(uint8_t byte) { return byte == 0x00 || byte == 0xFF; }

// The prefix mask, as it stands at an opcode: bits 1 to 3 tell which of the
// 1 to 3 bytes before it held an opcode left as it was, bits 5 to 7 whether
// that opcode's own top byte was near. An opcode is converted only when none
// of the latter is set and at most one of the former: bits 1 to 3 read as
// 0, 1, 2 or 4 (kConvertible holds one bit for each of the 8 values). When
// one is, kOverlapByte names the byte of this displacement that the earlier
// opcode's displacement also covered (1: byte 2, 2: byte 1, 3: byte 0),
// which must not come out near (see Convert).
constexpr uint32_t kConvertible = 1 << 0 | 1 << 1 | 1 << 2 | 1 << 4;
constexpr uint8_t kOverlapByte[8] = {0, 1, 2, 2, 3, 3, 3, 3};

// The mask moved on by `bytes` bytes: what was 3 bytes back falls off.
uint32_t Aged(uint32_t mask, uint32_t bytes) {
    if (bytes > kInstructionBytes) return 0;
    for (uint32_t i = 0; i < bytes; ++i) mask = (mask & 0x77) << 1;
    return mask;
}

size_t Convert(BranchFilterX86& filter, uint8_t* bytes, size_t size, bool encoding) {
    if (size < kInstructionBytes) return 0;
    const uint32_t start = filter.position;
    uint32_t mask = filter.heldOpcodes;
    uint32_t lastOpcode = filter.lastOpcode;
    size_t at = 0;
    while (at <= size - kInstructionBytes) {
        if ((bytes[at] & 0xFE) != 0xE8) {
            ++at;
            continue;
        }
        const uint32_t here = start + static_cast<uint32_t>(at);
        mask = Aged(mask, here - lastOpcode);
        lastOpcode = here;
        uint8_t* displacement = bytes + at + 1;
        if (!IsNearTop(displacement[3]) || (kConvertible >> ((mask >> 1) & 7) & 1) == 0 || (mask >> 1) >= 0x10) {
            // Left as it is; the next opcodes within 3 bytes remember it.
            mask |= 1;
            if (IsNearTop(displacement[3])) mask |= 0x10;
            ++at;
            continue;
        }
        // Relative to the next instruction's offset, or absolute.
        const uint32_t next = here + kInstructionBytes;
        uint32_t value = static_cast<uint32_t>(displacement[0]) | static_cast<uint32_t>(displacement[1]) << 8 |
                         static_cast<uint32_t>(displacement[2]) << 16 | static_cast<uint32_t>(displacement[3]) << 24;
        uint32_t converted = encoding ? value + next : value - next;
        // After an opcode left as it was within 3 bytes, a result whose
        // overlapping byte comes out near is converted once more with the
        // bytes below it inverted, so the other side, seeing the same
        // bytes, takes the same steps back. Here bits 1 to 3 read as 1, 2
        // or 4 and nothing above them is set (the test above), but the index
        // is masked to the table's 8 entries all the same.
        while (mask != 0) {
            const uint32_t shift = 24 - 8 * kOverlapByte[(mask >> 1) & 7];
            if (!IsNearTop(static_cast<uint8_t>(converted >> shift))) break;
            value = converted ^ ((1u << (shift + 8)) - 1);
            converted = encoding ? value + next : value - next;
        }
        // The top byte says near again: 0x00 or 0xFF by bit 24.
        displacement[0] = static_cast<uint8_t>(converted);
        displacement[1] = static_cast<uint8_t>(converted >> 8);
        displacement[2] = static_cast<uint8_t>(converted >> 16);
        displacement[3] = (converted >> 24) & 1 ? 0xFF : 0x00;
        at += kInstructionBytes;
        mask = 0;
    }
    filter.position = start + static_cast<uint32_t>(at);
    filter.heldOpcodes = mask;
    filter.lastOpcode = lastOpcode;
    return at;
}

}  // namespace

size_t BranchFilterX86Encode(BranchFilterX86& filter, uint8_t* bytes, size_t size) {
    return Convert(filter, bytes, size, true);
}

size_t BranchFilterX86Decode(BranchFilterX86& filter, uint8_t* bytes, size_t size) {
    return Convert(filter, bytes, size, false);
}
