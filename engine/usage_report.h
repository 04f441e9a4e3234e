// Usage-event reports: the embedded reporting tool (resource "EXE" 3001) is
// written to a fresh temporary file and started with the event text. The
// copy stays there: it is not deleted at restart, where the user could swap
// its folder first (engine/restart_delete.h); the install log names it.
#pragma once

// prefix: the temporary file's three-letter prefix ("Ver", or "Col" for a
// declined offer). The command line is the tool's path (quoted when it has a
// blank), a blank, argument and suffix (suffix may be null). Code page 936.
// Waits for the tool at most 1000 ms.
void ReportUsageEvent(const char* prefix, const char* argument, const char* suffix = nullptr);

// Starts a code-page-936 command line with a new console and a normally shown
// window, and waits for it at most 1000 ms. A command line of 1200 bytes or
// more is not started.
void RunNarrowCommand(const char* commandLine);
