// A growing UTF-16 text on the process heap, for the journal line.
// The sample programs link no C++ runtime pieces (they stand in for the
// product's files and are kept small), so this replaces std::wstring.
// Appends either add everything or fail and leave the text as it was:
// a journal line is written whole or not at all, never cut short.
#pragma once

#include <windows.h>

struct WideText {
    wchar_t* data = nullptr;  // NUL-terminated when not null
    size_t length = 0;        // in UTF-16 units, without the terminator
    size_t capacity = 0;      // in UTF-16 units, without the terminator
};

// Makes room for `count` more UTF-16 units (plus the terminator) after the
// current end, so a Windows call can write there directly.
bool reserve_units(WideText& text, size_t count);
// Appends `count` UTF-16 units from `units`. False when memory runs out.
bool append_units(WideText& text, const wchar_t* units, size_t count);
// Appends a NUL-terminated text.
bool append_text(WideText& text, const wchar_t* units);
// Appends the decimal digits of `value`.
bool append_decimal(WideText& text, unsigned long long value);
void free_text(WideText& text);
