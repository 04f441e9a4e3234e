// The journal through which the sample product programs tell tests how they
// were started. One line per event, UTF-8:
//   <own file name> TAB <event text> TAB <current folder> CR LF
// The start line's event text is the whole command line as Windows hands it
// to the program. The file is named by the environment variable
// KAVRIN_SAMPLE_JOURNAL, else it is kavrin_journal.txt in the temporary
// folder (%TEMP%).
#pragma once

// Appends one line with `event_text` as its middle field. Several programs
// may append at the same time: the file is opened for appending only and the
// whole line goes out in one write, so lines never interleave.
// False when the line could not be built or written (nothing is written then).
bool append_journal_line(const wchar_t* event_text);

// The start line: the event text is GetCommandLineW() unchanged.
bool append_journal_start_line();
