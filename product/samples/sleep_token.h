// The "--sleep-ms=N" token that tests put on a sample program's command line
// to keep it running for N milliseconds before it exits (a slow reporter, a
// product that is still running). No Windows header: the parsing can be
// exercised by host tests as well.
#pragma once

#include <cstdint>

// Looks for a whitespace-separated token "--sleep-ms=N" (N decimal digits
// only) in a UTF-16 command line. Returns true and sets *milliseconds to N of
// the first such token; N beyond 0xFFFFFFFE is clamped there (0xFFFFFFFF
// would mean "forever" to Sleep). Returns false, leaving *milliseconds alone,
// when there is no well-formed token. Quotes are not interpreted: the tests
// that use the token pass it bare.
bool find_sleep_token(const char16_t* command_line, std::uint32_t* milliseconds);
