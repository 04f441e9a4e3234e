/*
 * Reads back, through the shell link object and the registry API, what an installation left, and
 * gives the tests small helpers to create, set and delete HKEY_LOCAL_MACHINE keys and values for
 * setup and cleanup. Every registry helper opens its own handle in the view kMachineView selects
 * and closes it before returning, so no state is kept between calls. Failures come back as a false
 * flag, an empty string or a default struct, or are ignored.
 */
#include "tests/win/install_inspection.h"

#include <shlobj.h>

#include "engine/install_dir_win.h"
#include "platform/com_ptr.h"

LinkInfo ReadShellLink(const std::wstring& path) {
    LinkInfo link;
    ComScope com;
    ComPtr<IShellLinkW> shell;
    ComPtr<IPersistFile> file;
    // The three steps short-circuit: if creating the link object, getting its file interface or
    // loading the file fails, the default LinkInfo is returned with loaded still false.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, shell.receive())) ||
        FAILED(shell->QueryInterface(IID_IPersistFile, file.receive())) ||
        FAILED(file->Load(path.c_str(), STGM_READ))) {
        return link;
    }
    // One buffer serves every field. Zeroing its first unit before each getter means a getter that
    // fails yields an empty string, not the previous field. SLGP_RAWPATH returns the target as
    // stored, without expanding environment variables.
    wchar_t text[MAX_PATH * 2] = {};
    shell->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    link.target = text;
    text[0] = 0;
    shell->GetArguments(text, MAX_PATH * 2);
    link.arguments = text;
    text[0] = 0;
    shell->GetWorkingDirectory(text, MAX_PATH * 2);
    link.workingFolder = text;
    shell->GetShowCmd(&link.showCommand);
    link.loaded = true;
    return link;
}

std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    // If the lookup fails, the zeroed buffer gives an empty string.
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::wstring DesktopLink(const wchar_t* shortcutName) {
    return ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + shortcutName + L".lnk";
}

// The integer division drops an odd trailing byte. A stored terminator stays in the result.
std::wstring RegistryValue::Units() const {
    return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
}

RegistryValue ReadMachineValue(const std::wstring& key, const wchar_t* name) {
    RegistryValue value;
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | kMachineView, &handle) != ERROR_SUCCESS) {
        return value;
    }
    DWORD size = 0;
    // The first query, with no buffer, learns the size. The second reads into a buffer of that
    // size, and the resize afterwards trims it to the size actually returned.
    if (RegQueryValueExW(handle, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
        value.bytes.resize(size);
        value.found = RegQueryValueExW(handle, name, nullptr, &value.type, reinterpret_cast<BYTE*>(value.bytes.data()),
                                       &size) == ERROR_SUCCESS;
        value.bytes.resize(size);
    }
    RegCloseKey(handle);
    return value;
}

bool MachineKeyExists(const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_READ | kMachineView, &handle) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(handle);
    return true;
}

bool CreateMachineKey(const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE | kMachineView, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(handle);
    return true;
}

bool SetMachineString(const std::wstring& key, const wchar_t* name, const std::wstring& data) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE | kMachineView, nullptr, &handle,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS stored = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return stored == ERROR_SUCCESS;
}

void DeleteMachineKey(const std::wstring& key) { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), kMachineView, 0); }

void DeleteMachineValue(const std::wstring& key, const wchar_t* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_SET_VALUE | kMachineView, &handle) == ERROR_SUCCESS) {
        RegDeleteValueW(handle, name);
        RegCloseKey(handle);
    }
}

// RegDeleteTreeW with a null subkey removes everything under the key but not the key itself, which
// the plain deletion then removes. A key that cannot be opened is still passed to that deletion.
void DeleteMachineTree(const std::wstring& key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS | kMachineView, &handle) == ERROR_SUCCESS) {
        RegDeleteTreeW(handle, nullptr);
        RegCloseKey(handle);
    }
    DeleteMachineKey(key);
}
