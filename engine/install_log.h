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

// Whether the log is refused an item it opened as itself, from what its
// handle answers (one that answers nothing is refused too): a link as the
// folder or the file (FILE_ATTRIBUTE_REPARSE_POINT in `attributes`), or for
// the file a second name elsewhere (`links` above 1: a hard link, which a
// user can make to any file it may read, a system file included). Writing
// through either would change another file. A folder's own count of names
// is not weighed.
enum class LogItem : uint8_t { Folder, File };
inline bool LogItemIsLinked(LogItem item, uint32_t attributes, uint32_t links) {
    constexpr uint32_t kReparsePoint = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT
    return (attributes & kReparsePoint) != 0 || (item == LogItem::File && links > 1);
}
