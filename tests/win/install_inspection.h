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
// A special folder (CSIDL_*) as the shell names it, looked up apart from
// the installer's own lookup; empty when the shell knows none.
std::wstring ShellFolder(int csidl);
// The all-users desktop's link named `shortcutName` (".lnk" added).
std::wstring DesktopLink(const wchar_t* shortcutName);

struct RegistryValue {
    bool found = false;
    DWORD type = 0;
    std::string bytes;  // exactly as stored
    // The data as UTF-16 units, a stored terminator included.
    std::wstring Units() const;
};

// Under HKEY_LOCAL_MACHINE in the 32-bit view, where the installer writes.
RegistryValue ReadMachineValue(const std::wstring& key, const wchar_t* name);
bool MachineKeyExists(const std::wstring& key);
bool CreateMachineKey(const std::wstring& key);
// Stores a terminated REG_SZ, creating the key.
bool SetMachineString(const std::wstring& key, const wchar_t* name, const std::wstring& data);
// Plain deletion: a key with sub-keys stays.
void DeleteMachineKey(const std::wstring& key);
// The key with everything under it.
void DeleteMachineTree(const std::wstring& key);
// One value of the key; a missing one is fine.
void DeleteMachineValue(const std::wstring& key, const wchar_t* name);
