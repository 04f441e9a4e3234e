// The lead-byte rule of code page 936, the narrow encoding of every text the
// installer stores. Portable.
//
// A byte 0x81..0xFE starts a two-byte character whose second byte may be
// 0x40..0xFE, among them 0x5C ("\") and 0x7C ("|"): a text is walked
// character by character, so such a trail byte is never taken for a
// separator or a forbidden character.
#pragma once

constexpr bool IsLeadByte936(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
