// The product's uninstaller (Uninstall.exe) run from a folder of its own:
// what it refuses, what it removes, what it leaves (a user's files, anything
// behind a link), and its question when started without "-s".
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cwctype>

#include "platform/win_handles.h"
#include "tests/win/install_inspection.h"
#include "tests/win/prefix_snapshot.h"
#include "tests/win/win_test_support.h"

namespace {

constexpr DWORD kRunMs = 60000;
const wchar_t kTestName[] = L"rt-uninstall";  // display name and link base name of the test records

std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// The 192-byte head of a record: link name, display name (code page 936),
// NUL-padded; `size` cuts or extends it.
std::string Record(const std::string& link, const std::string& name, size_t size = 192) {
    std::string bytes(192, '\0');
    bytes.replace(0, link.size(), link);
    bytes.replace(64, name.size(), name);
    bytes.resize(size, '\0');
    return bytes;
}

// A folder as the installer leaves it: the uninstaller, payload files in the
// folder and two levels down, the record (unless empty), and a user's file.
std::wstring PreparedFolder(const std::wstring& name, const std::string& record) {
    const std::wstring folder = FreshFolder(name);
    EXPECT_TRUE(
        CopyFileW((SamplesFolder() + L"\\Uninstall.exe").c_str(), (folder + L"\\Uninstall.exe").c_str(), FALSE));
    EXPECT_TRUE(WriteFileBytes(folder + L"\\kavrin.ini", "[kavrin]\r\n"));
    CreateDirectoryW((folder + L"\\driver").c_str(), nullptr);
    CreateDirectoryW((folder + L"\\driver\\x86").c_str(), nullptr);
    EXPECT_TRUE(WriteFileBytes(folder + L"\\driver\\x86\\kvnetflt.sys", "driver"));
    EXPECT_TRUE(WriteFileBytes(folder + L"\\notes.txt", "the user's own"));
    if (!record.empty()) {
        EXPECT_TRUE(WriteFileBytes(folder + L"\\uninstall.dat", record));
    }
    return folder;
}

int RunUninstaller(const std::wstring& folder, const std::wstring& arguments) {
    return RunProgram(Quoted(folder + L"\\Uninstall.exe") + arguments, folder, kRunMs);
}

struct RefusalCase {
    const char* label;
    std::string record;  // empty: no record at all
};

class UninstallerRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(UninstallerRefusalTest, RemovesNothing) {
    const std::wstring folder = PreparedFolder(L"uninstaller-refuses", GetParam().record);
    EXPECT_EQ(RunUninstaller(folder, L" -s"), 2);
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_TRUE(FileExists(folder + L"\\driver\\x86\\kvnetflt.sys"));
    EXPECT_TRUE(FileExists(folder + L"\\Uninstall.exe"));
}

INSTANTIATE_TEST_SUITE_P(
    Records, UninstallerRefusalTest,
    ::testing::Values(RefusalCase{"NoRecord", ""},
                      RefusalCase{"ShorterThanItsHead", Record("rt-uninstall.lnk", "rt-uninstall", 191)},
                      RefusalCase{"LinkNameWithAFolder", Record("..\\..\\rt-uninstall.lnk", "rt-uninstall")},
                      RefusalCase{"LinkNameWithADrive", Record("C:rt-uninstall.lnk", "rt-uninstall")},
                      RefusalCase{"LinkNameNotALink", Record("rt-uninstall.exe", "rt-uninstall")},
                      RefusalCase{"DisplayNameWithABackslash", Record("rt-uninstall.lnk", "..\\Run")},
                      RefusalCase{"DisplayNameOfDots", Record("rt-uninstall.lnk", "..")},
                      RefusalCase{"EmptyDisplayName", Record("rt-uninstall.lnk", "")},
                      RefusalCase{"InnoSetupLog", Record("Inno Setup Uninstall Log (b)", "rt-uninstall")}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

std::wstring Folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\rt-uninstall";

TEST(UninstallerTest, RemovesWhatTheRecordAndThePayloadNameAndKeepsTheUsersFiles) {
    const std::wstring folder = PreparedFolder(L"uninstaller-removes", Record("rt-uninstall.lnk", "rt-uninstall"));
    ASSERT_TRUE(SetMachineString(kUninstallKey, L"DisplayName", kTestName));
    const std::wstring menu = Folder(CSIDL_COMMON_PROGRAMS) + L"\\" + kTestName;
    CreateDirectoryW(menu.c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(menu + L"\\rt-uninstall.lnk", "link"));
    ASSERT_TRUE(WriteFileBytes(menu + L"\\\u5378\u8f7d rt-uninstall.lnk", "link"));
    const std::wstring desktopLink = Folder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\rt-uninstall.lnk";
    ASSERT_TRUE(WriteFileBytes(desktopLink, "link"));

    EXPECT_EQ(RunUninstaller(folder, L" -s"), 0);

    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_FALSE(FileExists(folder + L"\\uninstall.dat"));
    EXPECT_FALSE(FolderExists(folder + L"\\driver")) << "emptied payload folders go, deepest first";
    EXPECT_TRUE(FileExists(folder + L"\\notes.txt")) << "a file the user added stays";
    EXPECT_FALSE(MachineKeyExists(kUninstallKey));
    EXPECT_FALSE(FolderExists(menu));
    EXPECT_FALSE(FileExists(desktopLink));

    // Its own file at restart; the folder stays, since it holds the user's file.
    const std::set<std::wstring> pending = PendingDeletions();
    EXPECT_EQ(pending.count(Upper(folder + L"\\Uninstall.exe")), 1u);
    EXPECT_EQ(pending.count(Upper(folder)), 0u);
}

TEST(UninstallerTest, NeverRemovesAnythingBehindALinkInTheFolder) {
    const std::wstring folder = PreparedFolder(L"uninstaller-links", Record("rt-uninstall.lnk", "rt-uninstall"));
    const std::wstring outside = FreshFolder(L"uninstaller-outside");
    CreateDirectoryW((outside + L"\\x86").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(outside + L"\\x86\\kvnetflt.sys", "someone else's"));
    RemoveTree(folder + L"\\driver");
    if (!MakeSymlink(folder + L"\\driver", outside)) GTEST_SKIP() << "no symbolic links on this machine";

    EXPECT_EQ(RunUninstaller(folder, L" -s"), 0);

    EXPECT_EQ(ReadFileBytes(outside + L"\\x86\\kvnetflt.sys"), "someone else's");
    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
}

// A visible message box (dialog class "#32770") of process `id`.
struct MessageBoxSearch {
    DWORD id;
    HWND found;
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<MessageBoxSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[32] = {};
    GetClassNameW(window, className, 32);
    if (owner == search->id && IsWindowVisible(window) && lstrcmpW(className, L"#32770") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Without "-s" it asks once; "No" leaves everything.
TEST(UninstallerTest, AsksOnceAndDeclinedRemovesNothing) {
    const std::wstring folder = PreparedFolder(L"uninstaller-asks", Record("rt-uninstall.lnk", "rt-uninstall"));
    const StartedProgram started = StartTestProgram(Quoted(folder + L"\\Uninstall.exe"), folder);
    ASSERT_TRUE(started.process);
    const KernelHandle& process = started.process;

    MessageBoxSearch search{started.id, nullptr};
    for (int waited = 0; waited < 300 && search.found == nullptr; ++waited) {
        Sleep(100);
        EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&search));
    }
    ASSERT_NE(search.found, nullptr) << "no question";
    wchar_t text[256] = {};
    GetDlgItemTextW(search.found, 0xFFFF, text, 256);
    EXPECT_NE(std::wstring(text).find(kTestName), std::wstring::npos) << "names the product";
    EXPECT_NE(GetDlgItem(search.found, IDNO), nullptr) << "a Yes/No question";
    PostMessageW(search.found, WM_COMMAND, IDNO, 0);

    ASSERT_EQ(WaitForSingleObject(process.get(), kRunMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 1u);
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_TRUE(FileExists(folder + L"\\uninstall.dat"));
}

}  // namespace
