// The installer's run modes: wizard or one of the silent forms.
#pragma once

// Chooses the run mode from the arguments and runs it. Returns the process
// exit code, 2 whatever happened.
int RunInstaller(int argc, const wchar_t* const* argv);
