// The request target (path and query) of a usage report: the collector's own
// path and query, then the event as one more query parameter, percent-encoded.
// Portable: no Windows header, so the host tests check it byte for byte.
#pragma once

#include <cstddef>

#include "platform/bounded_string.h"

// UTF-16 units of a request target, terminator included. The longest event
// the installer can pass (its 1200-byte command-line buffer, code page 936)
// is at most 1800 bytes of UTF-8 and 5400 units once encoded; the rest is room
// for the collector's path and query.
constexpr size_t kRequestTargetUnits = 8192;
using RequestTarget = BoundedString<char16_t, kRequestTargetUnits>;

// Appends `count` bytes in percent-encoding: the unreserved characters of
// RFC 3986 (A-Z a-z 0-9 - . _ ~) stay as they are, every other byte becomes
// "%XX" with uppercase hexadecimal digits. On failure (it does not fit) `out`
// is left as it was: a cut escape would send a different event.
bool AppendPercentEncoded(RequestTarget& out, const char* bytes, size_t count);

// Builds "<path and query>?event=<encoded event>" into `out`.
// collectorPathAndQuery is the part of the collector's address after its host
// and port ("/collect", "/collect?site=7", or empty for "/"). When it already
// has a query the event is joined with "&" (nothing when the query already
// ends in "?" or "&"). A fragment ("#...") is dropped: it is never sent to a
// server. eventUtf8 is NUL-terminated UTF-8. On failure `out` is empty.
bool BuildRequestTarget(const char16_t* collectorPathAndQuery, const char* eventUtf8, RequestTarget& out);
