// Installing and then uninstalling the product with the command Windows
// keeps for it ("QuietUninstallString") leaves the machine as it was: the
// files of drive C: (names, sizes, contents) and the registry keys the
// installer writes are the same afterwards, up to the allowed differences
// listed below, each with its reason. Once after a silent install and once
// after the wizard's express install by mouse.
#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cwctype>

#include "platform/win_handles.h"
#include "tests/win/install_inspection.h"
#include "tests/win/prefix_snapshot.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"

namespace {

constexpr DWORD kUninstallMs = 60000;
const wchar_t kProductKey[] = L"SOFTWARE\\tovel\\kavrin";
const wchar_t kMakerKey[] = L"SOFTWARE\\tovel";
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kCheHe[] = L"\u6f88\u79be";  // 澈禾

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::wstring DefaultInstallFolder() { return ShellFolder(CSIDL_PROGRAM_FILES) + L"\\kavrin"; }

// The user's temporary folder, without its final separator.
std::wstring TemporaryFolder() {
    wchar_t path[MAX_PATH] = {};
    const DWORD units = GetTempPathW(MAX_PATH, path);
    return std::wstring(path, units != 0 && path[units - 1] == L'\\' ? units - 1 : units);
}

// A machine without the product: what earlier tests on this Wine machine
// installed is taken away first, so that the round trip starts where a
// user's first installation starts.
void RemoveEarlierProduct() {
    CloseSampleProduct(0);
    DeleteMachineTree(ProductUninstallKey());
    DeleteMachineTree(kMakerKey);
    RegKey run;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, run.receive()) ==
        ERROR_SUCCESS) {
        RegDeleteValueW(run.get(), L"kavrin");
    }
    RemoveTree(DefaultInstallFolder());
    RemoveTree(ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + kCheHe);
    DeleteFileW((ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + kCheHe + L".lnk").c_str());
    const std::wstring quickLaunch = ShellFolder(CSIDL_APPDATA) + L"\\Microsoft\\Internet Explorer\\Quick Launch";
    DeleteFileW((quickLaunch + L"\\" + kCheHe + L".lnk").c_str());
    DeleteFileW((quickLaunch + L"\\User Pinned\\TaskBar\\" + kCheHe + L".lnk").c_str());
}

struct MachineState {
    FileSnapshot files;
    RegistrySnapshot registry;
};

// The tests' own scratch folder (journals, fixtures of other tests) is not
// the machine's state.
MachineState Snapshot() { return {SnapshotFiles(L"C:", {L"C:\\KAVRIN-TESTS"}), SnapshotInstallerKeys()}; }

// Runs the registered quiet uninstall command the way Windows' "Apps"
// settings do: the whole text handed to CreateProcessW as the command line,
// which then finds the program by the same rules as CommandLineToArgvW.
int RunQuietUninstallString() {
    const std::wstring command = ReadMachineValue(ProductUninstallKey(), L"QuietUninstallString").Units();
    std::wstring text(command.c_str());  // the stored value may carry no terminator
    EXPECT_FALSE(text.empty()) << "no QuietUninstallString";

    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(text.c_str(), &count);
    EXPECT_EQ(count, 2) << "the program and \"-s\"";
    if (arguments != nullptr && count == 2) {
        EXPECT_EQ(Upper(arguments[0]), Upper(DefaultInstallFolder() + L"\\Uninstall.exe"));
        EXPECT_STREQ(arguments[1], L"-s");
    }
    LocalFree(arguments);

    return RunProgram(text, L"", kUninstallMs);
}

// Why a difference is allowed, or empty when it is not.
std::wstring AllowedReason(const std::wstring& change, const std::set<std::wstring>& pending) {
    const std::wstring path = change.substr(2);
    const std::wstring installLog = Upper(L"C:\\windows\\install.log");
    if (path == installLog) return L"the installer's diagnostic trace, kept by design";
    if (change[0] == L'+' && pending.count(path) != 0) {
        return L"held by Windows for deletion at the next restart";
    }
    // Wine's folders are all the user's own, so a user could rename any of
    // them before a restart: the uninstaller leaves its own file and folder
    // rather than have Windows delete them by path then, and logs each.
    for (const std::wstring& line : ReadInstallLogLines()) {
        if (change[0] == L'+' && Upper(line) == L"SKIP RESTART DELETE: " + path) {
            return L"left, and logged, where a user could rename the folder before a restart";
        }
    }
    // The reporting tool's copies stay in the user's own temporary folder
    // for the same reason (logged before the record step starts the log
    // afresh): "VER" or "COL", hexadecimal digits, ".TMP".
    const std::wstring temp = Upper(TemporaryFolder());
    const std::wstring name = path.substr(path.rfind(L'\\') + 1);
    if (change[0] == L'+' && path.rfind(temp + L"\\", 0) == 0 &&
        path.find(L'\\', temp.size() + 1) == std::wstring::npos &&
        (name.rfind(L"VER", 0) == 0 || name.rfind(L"COL", 0) == 0) && name.size() > 7 &&
        name.compare(name.size() - 4, 4, L".TMP") == 0) {
        return L"a copy of the reporting tool, left in the user's temporary folder";
    }
    const std::wstring quickLaunchRoot = Upper(ShellFolder(CSIDL_APPDATA) + L"\\Microsoft\\Internet Explorer");
    if (change[0] == L'+' && (path + L"\\").rfind(quickLaunchRoot + L"\\", 0) == 0) {
        // Only folders may stay there: the shell's Quick Launch and pinned
        // folders, which every Windows profile has and Wine's lacks, so the
        // installer made them for its links.
        return L"the shell's own Quick Launch folders";
    }
    return L"";
}

void ExpectSameMachine(const MachineState& before, const MachineState& after) {
    const std::set<std::wstring> pending = PendingDeletions();
    const std::wstring folder = Upper(DefaultInstallFolder());
    // Wine's folders are all the user's own: neither is deleted at restart
    // (Windows would delete them by path), both are logged and stay.
    EXPECT_EQ(pending.count(folder + L"\\UNINSTALL.EXE"), 0u) << "the uninstaller's own file";
    EXPECT_EQ(pending.count(folder), 0u) << "the emptied install folder";

    std::wstring unexplained;
    int allowed = 0;
    for (const std::wstring& change : Differences(before.files, after.files)) {
        const std::wstring reason = AllowedReason(change, pending);
        if (reason.empty()) {
            unexplained += change + L"\n";
        } else {
            ++allowed;
            if (reason == L"the shell's own Quick Launch folders") {
                EXPECT_EQ(after.files.at(change.substr(2)), "folder") << "a file left in the shell folder";
            }
        }
    }
    EXPECT_TRUE(unexplained.empty()) << "files the round trip changed:\n" << WideTo936(unexplained);
    EXPECT_GE(allowed, 2) << "at least the install folder and its uninstaller stay";

    std::wstring registry;
    for (const std::wstring& change : Differences(before.registry, after.registry)) {
        // Windows' own list of installed programs: every Windows has the key,
        // a fresh Wine prefix's 32-bit view does not until a program is
        // registered there. Only the key itself, never a value or sub-key.
        if (change == L"+ HKLM32\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\") continue;
        registry += change + L"\n";
    }
    EXPECT_TRUE(registry.empty()) << "registry the round trip changed:\n" << WideTo936(registry);
}

class RoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartJournal(L"round-trip");  // in the scratch folder, outside the snapshot
        RemoveEarlierProduct();
        before_ = Snapshot();
    }
    void Uninstall() {
        ASSERT_TRUE(MachineKeyExists(ProductUninstallKey())) << "the installation registered nothing";
        ASSERT_TRUE(FileExists(DefaultInstallFolder() + L"\\kavrin.exe"));
        EXPECT_EQ(RunQuietUninstallString(), 0);
        ExpectSameMachine(before_, Snapshot());
    }
    MachineState before_;
};

TEST_F(RoundTripTest, SilentInstallThenQuietUninstallLeavesTheMachineAsItWas) {
    // The product is started afterwards and still runs when the uninstaller
    // comes: it has to close it to remove its file.
    EXPECT_EQ(RunProgram(Quoted(InstallerPath()) + L" /s", ThisFolder(), kInstallMs), 2);
    Uninstall();
}

TEST_F(RoundTripTest, ExpressInstallByMouseThenQuietUninstallLeavesTheMachineAsItWas) {
    RunningInstaller installer;
    ASSERT_TRUE(installer.started());
    const HWND page = WaitForMarkedWindow(installer.id(), kMainWindowMark, kStartMs);
    ASSERT_NE(page, nullptr) << "no welcome page";
    ASSERT_TRUE(WaitForFadedIn(page, kStartMs));
    const HWND express = FindControl(page, L"CPngButton", L"PngButton");
    ASSERT_NE(express, nullptr);
    MouseClick(express);
    EXPECT_EQ(installer.WaitForExit(kInstallMs), 0);
    Uninstall();
}

}  // namespace
