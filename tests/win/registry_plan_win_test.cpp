// The registry writer (WriteRegistryString, RegisterProduct), in-process
// against the real registry and install log.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/install_dir_win.h"
#include "engine/install_log_win.h"
#include "engine/product_names.h"
#include "engine/registry_plan_win.h"
#include "tests/win/saved_manifest.h"
#include "tests/win/win_test_support.h"

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The read size is one unit short of the zeroed buffer, so a value stored without its terminator
// still ends in NUL. The two angle-bracket texts tell a missing key apart from a missing value.
std::wstring ReadString(HKEY root, REGSAM view, const std::wstring& key, const wchar_t* name) {
    wchar_t data[512] = {};
    DWORD bytes = sizeof data - sizeof(wchar_t);
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS) return L"<no key>";
    const LSTATUS read = RegQueryValueExW(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &bytes);
    RegCloseKey(handle);
    return read == ERROR_SUCCESS ? std::wstring(data) : L"<no value>";
}

TEST_F(Saved, WriteRegistryStringPicksTheRootByExactName) {
    DeleteFileW(kInstallLogPath);
    // The log and both keys are removed first, so earlier runs leave behind neither values nor log
    // lines.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\kavrin-tests\\roots", kMachineView, 0);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\kavrin-tests\\roots");

    // Only "HKCU" in exact case selects the user hive; the lower-case "hkcu" lands in the machine
    // view, as the reads below show.
    EXPECT_TRUE(WriteRegistryString("hkcu", L"SOFTWARE\\kavrin-tests\\roots", L"v", L"machine"));
    EXPECT_TRUE(WriteRegistryString("HKCU", L"Software\\kavrin-tests\\roots", L"v", L"user"));

    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineView, L"SOFTWARE\\kavrin-tests\\roots", L"v"), L"machine");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, 0, L"Software\\kavrin-tests\\roots", L"v"), L"user");
    // Each write logs its data and then its length in UTF-16 units: 7 for "machine" and 4 for
    // "user".
    EXPECT_EQ(ReadInstallLogLines(),
              (std::vector<std::wstring>{L"value data: machine", L"len :7", L"value data: user", L"len :4"}));
}

TEST_F(Saved, AKeyThatCannotBeCreatedIsLoggedAndTheValueStillTraced) {
    DeleteFileW(kInstallLogPath);
    // A name of 300 units exceeds the 255-unit limit for a key name, so creating the key fails.
    // The log still gets the value's data and length after a non-zero error code.
    const std::wstring tooLong = L"SOFTWARE\\kavrin-tests\\" + std::wstring(300, L'k');  // over 255 units
    EXPECT_FALSE(WriteRegistryString("HKLM", tooLong.c_str(), L"v", L"\u6f88\u79be"));
    const auto log = ReadInstallLogLines();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind(L"create key error ", 0), 0u) << log[0];
    EXPECT_NE(log[0], L"create key error 0");
    EXPECT_EQ(log[1], L"value data: \u6f88\u79be");
    EXPECT_EQ(log[2], L"len :2");
}

TEST_F(Saved, TheRunValueOnlyWhenAsked) {
    const std::wstring folder = L"C:\\kavrin-tests\\run at start";
    SetInstallDir(folder);
    HKEY run = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_WRITE | kMachineView, nullptr, &run, nullptr),
        ERROR_SUCCESS);
    // The 18 bytes are the eight units of "sentinel" plus the terminator, at two bytes each.
    RegSetValueExW(run, L"kavrin", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"sentinel"), 18);
    RegCloseKey(run);

    // Registering with false leaves the seeded Run value in place. Registering with true replaces
    // it with the quoted program path, while the tovel path value stays unquoted.
    RegisterProduct(installDir_, false);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineView, kRunKey, L"kavrin"), L"sentinel");

    RegisterProduct(installDir_, true);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineView, kRunKey, L"kavrin"), Quoted(folder + L"\\kavrin.exe"));
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineView, L"SOFTWARE\\tovel\\kavrin", L"path"),
              folder + L"\\kavrin.exe");
}

}  // namespace
