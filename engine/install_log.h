// Building the text lines of the install log. Portable.
//
// The log is a text file in code page 936 whose lines end in CR LF, as a C
// text-mode stream writes them: every line-feed byte inside a line is stored
// as CR LF too.
#pragma once

#include <cstdint>

#include "platform/bounded_string.h"

constexpr size_t kLogLineBytes = 1024;
using LogLine = BoundedString<char, kLogLineBytes>;

// Appends decimal digits, with a "-" for a negative value. False when it does
// not fit (the line is unchanged).
bool AppendDecimal(LogLine& line, int64_t value);

// Appends `line` as the log stores it: LF bytes become CR LF, and a CR LF ends
// it. False, with `out` unchanged, when it does not fit.
bool AppendAsTextModeLine(LogLine& out, const char* line);
