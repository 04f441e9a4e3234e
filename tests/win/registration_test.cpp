// The installer's hand-over steps end to end: registry values, shortcuts,
// install-event reports, the sales id and the icon program.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "engine/install_dir_win.h"
#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/shell_folders.h"
#include "tests/win/install_inspection.h"
#include "tests/win/win_test_support.h"

namespace {

// This name is used as the last part of the uninstall key, as the Start-menu folder, in the link
// file names, as the expected DisplayName and as the icon program's last argument.
const std::wstring kCheHe = L"\u6f88\u79be";
const std::wstring kUninstall = std::wstring(kUninstallKeyPrefix) + kCheHe;
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// ASSERT_TRUE returns only from this helper, so a link that fails to load skips its field checks
// while the calling test goes on to the next link.
void ExpectLink(const std::wstring& path, const std::wstring& target, const std::wstring& arguments,
                const std::wstring& folder) {
    const LinkInfo link = ReadShellLink(path);
    ASSERT_TRUE(link.loaded) << path;
    EXPECT_EQ(link.target, target) << path;
    EXPECT_EQ(link.arguments, arguments) << path;
    EXPECT_EQ(link.workingFolder, folder) << path;
    EXPECT_EQ(link.showCommand, SW_SHOWNORMAL) << path;
}

// Each path is resolved from the special-folder API when the struct is built. The quick and pinned
// links sit under the APPDATA folder itself, while the menu and desktop links sit under the
// all-users folders.
struct ShellPlaces {
    std::wstring programs = SpecialFolderPath(CSIDL_COMMON_PROGRAMS).c_str();
    std::wstring quickLaunch = SpecialFolderPath(CSIDL_APPDATA).c_str();
    std::wstring desktop = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY).c_str();
    std::wstring menuFolder() const { return programs + L"\\" + kCheHe; }
    std::wstring quickLink() const { return quickLaunch + L"\\" + kCheHe + L".lnk"; }
    std::wstring pinnedLink() const { return quickLaunch + L"\\User Pinned\\TaskBar\\" + kCheHe + L".lnk"; }
    std::wstring desktopLink() const { return desktop + L"\\" + kCheHe + L".lnk"; }
    // Deletions that fail, for example because a link is already absent, are ignored, so clearing
    // does no harm on a machine that has nothing to clear.
    void Clear() const {
        RemoveTree(menuFolder());
        DeleteFileW(quickLink().c_str());
        DeleteFileW(pinnedLink().c_str());
        DeleteFileW(desktopLink().c_str());
    }
};

// The installer path is quoted because test folders contain blanks. The run gets a 120000 ms
// limit, and every caller here expects 2 back.
int RunInstaller(const std::wstring& installer, const std::wstring& arguments) {
    return RunProgram(Quoted(installer) + L" " + arguments, L"", 120000);
}

// No product registration and none of the links left by an earlier test.
void ClearHandOverState(const ShellPlaces& places) {
    DeleteMachineTree(L"SOFTWARE\\tovel");
    HKEY gone = nullptr;
    // This check proves that the delete took effect in the machine view. Without it, a path value
    // left by an earlier run could satisfy the later registration checks.
    ASSERT_NE(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\tovel", 0, KEY_READ | kMachineView, &gone), ERROR_SUCCESS);
    DeleteMachineTree(kUninstall);
    places.Clear();
}

class HandOver : public ::testing::Test {
protected:
    void SetUp() override { ClearHandOverState(places_); }
    void TearDown() override { CloseSampleProduct(0); }
    ShellPlaces places_;
};

// One expected REG_SZ value: its key under HKLM, its value name, and its data without the
// terminator.
struct Expected {
    std::wstring key;
    const wchar_t* name;
    std::wstring data;
};

// The values a first installation into `folder` registers, in the order the
// installer writes (and logs) them.
std::vector<Expected> RegisteredValues(const std::wstring& folder) {
    const std::wstring program = folder + L"\\kavrin.exe";
    return {
        {kUninstall, L"DisplayName", kCheHe},
        {kUninstall, L"InstallLocation", folder},
        {kUninstall, L"UninstallString", Quoted(folder + L"\\Uninstall.exe")},
        {kUninstall, L"QuietUninstallString", Quoted(folder + L"\\Uninstall.exe") + L" -s"},
        {kUninstall, L"DisplayIcon", program},
        {L"SOFTWARE\\tovel\\kavrin", L"path", program},
        {kUninstall, L"Publisher", L"\u6f88\u79be\u7f51\u7edc\u79d1\u6280\u6709\u9650\u516c\u53f8"},
        {kUninstall, L"URLInfoAbout", Utf8ToWide(Settings.WebSiteUrl)},
        {kUninstall, L"URLUpdateInfo", Utf8ToWide(Settings.WebSiteUrl)},
        {kUninstall, L"HelpLink", Utf8ToWide(Settings.WebSiteUrl)},
    };
}

// One silent first installation (product not started) into a folder with a
// blank, over a start-up entry someone else left; each test reads one group
// of what it left, so they hold in any order.
class HandOverFirstInstallation : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        journal_ = StartJournal(L"hand-over-first");
        folder_ = FreshFolder(L"hand over", false);
        ClearHandOverState(ShellPlaces());
        // The Run value is seeded before the installer runs, so that LeavesTheStartUpEntryAlone
        // can show it survives. The journal started above collects every program the installer
        // starts.
        ASSERT_TRUE(SetMachineString(kRunKey, L"kavrin", L"left by someone else"));
        ASSERT_EQ(RunInstaller(InstallerPath(), L"/s x " + Quoted(folder_) + L" 0"), 2);
    }
    static void TearDownTestSuite() { CloseSampleProduct(0); }
    // These are static because SetUpTestSuite is static. They are defined just below the class and
    // read by every test of the suite.
    static std::wstring journal_, folder_;
    ShellPlaces places_;
};
std::wstring HandOverFirstInstallation::journal_, HandOverFirstInstallation::folder_;

TEST_F(HandOverFirstInstallation, StartsTheFirstInstallReportWithItsPathQuoted) {
    const auto reports = StartedPrograms(journal_, L"Tallyman.exe");
    ASSERT_EQ(reports.size(), 1u);
    std::wstring forward = folder_;
    // The report's command line carries the folder with forward slashes, so a folder such as a\b c
    // becomes "a/b c/Tallyman.exe", quoted because of the blank.
    for (wchar_t& c : forward) c = c == L'\\' ? L'/' : c;
    EXPECT_EQ(reports[0].commandLine, L"\"" + forward + L"/Tallyman.exe\" 61730254_2016/2.40712.13005/0 install");
}

TEST_F(HandOverFirstInstallation, RegistersTheValuesWithoutTerminators) {
    // The installer hands over 2 bytes per UTF-16 unit, without the
    // terminator; the registry (Windows NT, and Wine alike) adds the
    // terminator itself when the unit after the counted text is NUL.
    for (const Expected& e : RegisteredValues(folder_)) {
        const RegistryValue value = ReadMachineValue(e.key, e.name);
        ASSERT_TRUE(value.found) << e.name;
        EXPECT_EQ(value.type, static_cast<DWORD>(REG_SZ)) << e.name;
        // Two bytes per unit plus two for the terminator the registry adds; the two-unit
        // DisplayName gives 2 * 2 + 2 = 6, which the check after the loop confirms directly.
        EXPECT_EQ(value.bytes.size(), e.data.size() * 2 + 2) << e.name;
        EXPECT_EQ(value.Units(), e.data + L'\0') << e.name;
    }
    EXPECT_EQ(ReadMachineValue(kUninstall, L"DisplayName").bytes.size(), 6u);
}

TEST_F(HandOverFirstInstallation, LeavesTheStartUpEntryAlone) {
    // A silent installation never registers the product to start with Windows.
    EXPECT_EQ(ReadMachineValue(kRunKey, L"kavrin").Units(), std::wstring(L"left by someone else") + L'\0');
}

TEST_F(HandOverFirstInstallation, LogsTheRecordLinesThenTwoLinesForEveryValue) {
    const std::vector<Expected> expected = RegisteredValues(folder_);
    const auto log = ReadInstallLogLines();
    // The length is counted in UTF-16 units, not bytes, so kCheHe logs "len :2". The first two
    // lines are the record lines, which this test leaves unchecked.
    ASSERT_EQ(expected.size(), 10u);
    ASSERT_EQ(log.size(), 2u + 2 * 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(log[2 + 2 * i], L"value data: " + expected[i].data);
        EXPECT_EQ(log[3 + 2 * i], L"len :" + std::to_wstring(expected[i].data.size()));
    }
}

TEST_F(HandOverFirstInstallation, MakesTheSixLinks) {
    const std::wstring program = folder_ + L"\\kavrin.exe";
    // Each program link carries its own argument: -e=4 for the menu link, -e=5 for both task-bar
    // links and -e=1 for the desktop link. The tool and uninstaller links take none, and all six
    // links share the install folder and the normal show command.
    ExpectLink(places_.menuFolder() + L"\\" + kCheHe + L".lnk", program, L"-e=4", folder_);
    ExpectLink(places_.menuFolder() + L"\\\u7f51\u7edc\u4fee\u590d\u5de5\u5177.lnk", folder_ + L"\\NetMender.exe", L"",
               folder_);
    ExpectLink(places_.menuFolder() + L"\\\u5378\u8f7d " + kCheHe + L".lnk", folder_ + L"\\Uninstall.exe", L"",
               folder_);
    ExpectLink(places_.quickLink(), program, L"-e=5", folder_);
    ExpectLink(places_.pinnedLink(), program, L"-e=5", folder_);
    ExpectLink(places_.desktopLink(), program, L"-e=1", folder_);
}

TEST_F(HandOverFirstInstallation, StartsTheIconProgramOfThisWindows) {
    // The icon program of this Windows' bitness, quoted, with the shortcut
    // name: VAVavod64.exe under wine64, VAVavod.exe for the shipped build on
    // the pure 32-bit Wine.
    const IconPrograms iconPrograms = IconProgramsOfThisWindows();
    // Exactly one start of this bitness's program and none of the other program, so the installer
    // chose by bitness rather than starting both.
    const auto icon = StartedPrograms(journal_, iconPrograms.started);
    ASSERT_EQ(icon.size(), 1u);
    EXPECT_EQ(icon[0].commandLine,
              Quoted(folder_ + L"\\" + iconPrograms.started) + L" -install_kavrin_icon_animation " + kCheHe);
    EXPECT_TRUE(StartedPrograms(journal_, iconPrograms.notStarted).empty());
}

TEST_F(HandOverFirstInstallation, WritesNoSalesIdWithoutAPlusInTheInstallersName) {
    // The default installer name has no plus sign; TheSalesIdComesFromTheInstallersName covers
    // names that carry one.
    EXPECT_FALSE(FileExists(folder_ + L"\\config\\subSalesID.txt"));
}

TEST_F(HandOver, ASecondInstallationReportsAgainAndReplacesTheQuickLaunchLinks) {
    const std::wstring folder = FreshFolder(L"hand-over-again", false);
    ASSERT_EQ(RunInstaller(InstallerPath(), L"/s x " + Quoted(folder) + L" 0"), 2);
    // Earlier links with other arguments.
    ASSERT_TRUE(WriteFileBytes(places_.quickLink(), "an old link"));
    ASSERT_TRUE(WriteFileBytes(places_.pinnedLink(), "an old pinned link"));

    // The journal starts only after the first run, so the single report found belongs to the
    // second installation and carries /1, where the first-install suite expects /0.
    const std::wstring journal = StartJournal(L"hand-over-again");
    ASSERT_EQ(RunInstaller(InstallerPath(), L"/s x " + Quoted(folder) + L" 0"), 2);

    const auto reports = StartedPrograms(journal, L"Tallyman.exe");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].commandLine.find(L"61730254_2016/2.40712.13005/1 install"), std::wstring::npos);
    // The files written above are not shell links, so ExpectLink passing here shows that the
    // second run replaced both files instead of keeping them.
    ExpectLink(places_.quickLink(), folder + L"\\kavrin.exe", L"-e=5", folder);
    ExpectLink(places_.pinnedLink(), folder + L"\\kavrin.exe", L"-e=5", folder);
}

TEST_F(HandOver, WithoutShortcutsOnlyTheStartMenuLinksExist) {
    const std::wstring journal = StartJournal(L"hand-over-no-shortcuts");
    const std::wstring folder = FreshFolder(L"no-shortcuts", false);
    // With the extra trailing 0, the Start-menu program and uninstall links are still made, but
    // the task-bar and desktop links are not, and the icon program is not started.
    ASSERT_EQ(RunInstaller(InstallerPath(), L"/verysilent x " + Quoted(folder) + L" 0 0"), 2);

    EXPECT_TRUE(ReadShellLink(places_.menuFolder() + L"\\" + kCheHe + L".lnk").loaded);
    EXPECT_TRUE(ReadShellLink(places_.menuFolder() + L"\\\u5378\u8f7d " + kCheHe + L".lnk").loaded);
    EXPECT_FALSE(FileExists(places_.quickLink()));
    EXPECT_FALSE(FileExists(places_.pinnedLink()));
    EXPECT_FALSE(FileExists(places_.desktopLink()));
    EXPECT_TRUE(StartedPrograms(journal, IconProgramsOfThisWindows().started).empty());
}

TEST_F(HandOver, TheSalesIdComesFromTheInstallersName) {
    const std::wstring downloads = FreshFolder(L"downloads");
    struct Case {
        const wchar_t* name;
        bool written;
        std::string content;
    } cases[] = {
        {L"kavrin_setup+12345.exe", true, "KV1:3132333435\r\nsum=255"},
        {L"kavrin_setup+.exe", false, ""},
        {L"kavrin_setup+nulfirst.exe", true, ""},  // the encoder's output starts with NUL
        {L"kavrin_setup.exe", false, ""},
    };
    for (const Case& c : cases) {
        const std::wstring installer = downloads + L"\\" + c.name;
        ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), installer.c_str(), FALSE));
        // Each case copies the installer under its own name and installs into a fresh folder, so
        // the sales-id file that is found belongs to that name alone.
        const std::wstring folder = FreshFolder(L"sales-id", false);
        ASSERT_EQ(RunInstaller(installer, L"/s x " + Quoted(folder) + L" 0 0"), 2);
        const std::wstring file = folder + L"\\config\\subSalesID.txt";
        // A plus sign followed by nothing writes no file, while "nulfirst" writes an empty one.
        // Only FileExists tells these apart, because ReadFileBytes gives "" for both.
        EXPECT_EQ(FileExists(file), c.written) << c.name;
        EXPECT_EQ(ReadFileBytes(file), c.content) << c.name;
    }
}

}  // namespace
