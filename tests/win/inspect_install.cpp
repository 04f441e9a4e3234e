// Prints, in UTF-8, what an installation registered: the registry values the
// installer writes (read back, with their stored sizes) and its six shortcuts
// (target, arguments, working folder). scripts/demo runs it under Wine.
#include <windows.h>

#include <shlobj.h>

#include <string>

#include "engine/install_dir_win.h"
#include "engine/install_manifest.h"
#include "engine/shell_folders.h"
#include "tests/win/install_inspection.h"

namespace {

// Converts in two passes: the first call, without a buffer, returns the UTF-8 byte count, and the
// second fills a string of exactly that size. The newline is appended afterwards, so each call
// prints one line. WriteFile sends the bytes to the standard output handle unchanged.
void Print(const std::wstring& text) {
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr, nullptr);
    utf8 += "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// Manifest strings are code page 936 bytes. A length of -1 converts up to and including their
// terminator, and the 511-unit limit keeps the buffer's last slot zero.
std::wstring Wide(const char* text936) {
    wchar_t out[512] = {};
    MultiByteToWideChar(936, 0, text936, -1, out, 511);
    return out;
}

void PrintValue(const std::wstring& key, const wchar_t* name) {
    const RegistryValue value = ReadMachineValue(key, name);
    std::wstring line = L"  " + std::wstring(name) + L" = ";
    if (!value.found) {
        Print(line + L"(not set)");
        return;
    }
    // Registry strings may be stored with or without a terminator. Trailing zero units are dropped
    // for display, but the printed byte count still shows the stored size, so the two forms stay
    // distinguishable.
    std::wstring text = value.Units();
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    Print(line + text + L"   [" + std::to_wstring(value.bytes.size()) + L" bytes]");
}

void PrintLink(const std::wstring& path) {
    const LinkInfo link = ReadShellLink(path);
    Print(L"  " + path);
    if (!link.loaded) {
        Print(L"      (none)");
        return;
    }
    Print(L"      target " + link.target + L"   arguments \"" + link.arguments + L"\"   in " + link.workingFolder);
}

}  // namespace

int main() {
    const std::wstring name = Wide(Manifest.ProductDisplayName);
    const std::wstring shortcut = Wide(Manifest.ShortcutName);
    // The uninstall key is the fixed prefix plus the product's display name.
    const std::wstring uninstall = std::wstring(kUninstallKeyPrefix) + name;

    Print(L"HKLM\\" + uninstall + L" (32-bit view)");
    for (const wchar_t* value : {L"DisplayName", L"InstallLocation", L"UninstallString", L"QuietUninstallString",
                                 L"DisplayIcon", L"Publisher", L"URLInfoAbout", L"URLUpdateInfo", L"HelpLink"}) {
        PrintValue(uninstall, value);
    }
    Print(L"HKLM\\SOFTWARE\\tovel\\kavrin");
    PrintValue(L"SOFTWARE\\tovel\\kavrin", L"path");
    Print(L"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
    PrintValue(L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", L"kavrin");

    // Three links sit in a product-named subfolder of the all-users programs folder. Two more are
    // under the per-user application-data folder, one directly and one in its pinned-taskbar
    // subfolder, and the last is on the all-users desktop.
    const std::wstring menu = std::wstring(SpecialFolderPath(CSIDL_COMMON_PROGRAMS).c_str()) + L"\\" + name;
    const std::wstring quick = SpecialFolderPath(CSIDL_APPDATA).c_str();
    const std::wstring desktop = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY).c_str();
    Print(L"Shortcuts");
    PrintLink(menu + L"\\" + shortcut + L".lnk");
    PrintLink(menu + L"\\\u7f51\u7edc\u4fee\u590d\u5de5\u5177.lnk");
    PrintLink(menu + L"\\\u5378\u8f7d " + name + L".lnk");
    PrintLink(quick + L"\\" + shortcut + L".lnk");
    PrintLink(quick + L"\\User Pinned\\TaskBar\\" + shortcut + L".lnk");
    PrintLink(desktop + L"\\" + shortcut + L".lnk");
    return 0;
}
