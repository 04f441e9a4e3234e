// Reading back what an installation left: shell links and registry values.
// Used by the Windows tests and by the demo's inspect_install program.
#pragma once

#include <windows.h>

#include <string>

struct LinkInfo {
    bool loaded = false;
    std::wstring target, arguments, workingFolder;
    int showCommand = 0;
};

// Loads a .lnk file through the shell link object.
LinkInfo ReadShellLink(const std::wstring& path);

struct RegistryValue {
    bool found = false;
    DWORD type = 0;
    std::string bytes;  // exactly as stored
    // The data as UTF-16 units, a stored terminator included.
    std::wstring Units() const;
};

// A value under HKEY_LOCAL_MACHINE in the 32-bit view.
RegistryValue ReadMachineValue(const std::wstring& key, const wchar_t* name);
