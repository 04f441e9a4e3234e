// Where the text after the program name starts in a command line.
// Portable: no Windows header.
#pragma once

// The remainder of `commandLine` after its program token, found by the rule
// Windows applies to the program name: a token that starts with a double
// quote runs to the next double quote, any other token to the first blank or
// tab; the blanks and tabs after it are skipped. The remainder is returned as
// it is, with its own blanks, quotes and trailing blanks: the reporting tool
// takes it as one event text, never as separate arguments. A pointer into
// `commandLine`; "" when nothing follows the program (or for nullptr).
//
// Safe on code page 936 bytes: the trail byte of a double-byte character is
// 0x40..0xFE, never a blank, a tab or a double quote. (mingw's start-up code,
// which computes WinMain's lpCmdLine, compares signed chars and would treat
// every byte >= 0x80 of a Chinese folder name as a blank.)
const char* CommandTail(const char* commandLine);
