// A second product built from its manifest alone: a copy of
// tests/fixtures/products/quillnote placed outside the source tree, built
// into kavrin_setup_quillnote.exe. Its program is started and linked, its key,
// value and repair link are its own, its file with a Chinese name arrives
// byte for byte, its wizard shows its own pictures, and nothing is written
// under the shipped product's names.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/product_names.h"
#include "tests/win/install_inspection.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"

namespace {

const std::wstring kDisplayName = L"\u7fbd\u8bb0\u7b14\u8bb0";     // 羽记笔记
const std::wstring kShortcutName = L"\u7fbd\u8bb0";                // 羽记
const std::wstring kRepairLink = L"\u7fbd\u8bb0\u4fee\u590d.lnk";  // 羽记修复.lnk
const std::wstring kTemplate = L"\u7b14\u8bb0\u6a21\u677f.txt";    // 笔记模板.txt
const std::wstring kProductKey = L"SOFTWARE\\Quillworks\\Quillnote";
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring Installer() { return ThisFolder() + L"\\kavrin_setup_quillnote.exe"; }

// A file of the product's folder (beside its manifest).
std::wstring ProductFile(const std::wstring& name) { return L"Z:" + Utf8ToWide(KAVRIN_QUILLNOTE_DIR) + L"/" + name; }

TEST(SecondProduct, InstallsUnderItsOwnNamesFromItsManifestAlone) {
    const std::wstring journal = StartJournal(L"quillnote");
    const std::wstring folder = FreshFolder(L"quillnote dir", false);
    const std::wstring program = folder + L"\\quillnote.exe";
    const std::wstring menu = ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + kDisplayName;
    const std::wstring desktopLink = DesktopLink(kShortcutName.c_str());

    // Product started (position 4 = 1), shortcuts made.
    ASSERT_EQ(RunProgram(Quoted(Installer()) + L" /s x " + Quoted(folder) + L" 1", L"", 120000), kExitInstalled);

    // Its own program was started, from its folder; no program of the
    // shipped product's name.
    for (int i = 0; i < 100 && StartedPrograms(journal, L"quillnote.exe").empty(); ++i) Sleep(100);
    const auto started = StartedPrograms(journal, L"quillnote.exe");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].commandLine, Quoted(program));
    EXPECT_TRUE(StartedPrograms(journal, L"kavrin.exe").empty());
    CloseSampleProduct(10000);

    // Its files, the one with a Chinese name byte for byte.
    EXPECT_EQ(ReadFileBytes(folder + L"\\data\\" + kTemplate),
              ReadFileBytes(ProductFile(L"payload/data/" + kTemplate)));
    EXPECT_FALSE(ReadFileBytes(folder + L"\\data\\" + kTemplate).empty());
    EXPECT_EQ(ReadFileBytes(program), ReadFileBytes(SamplesFolder() + L"\\kavrin.exe"));

    // Its key and value, its DisplayIcon; no Run value from a silent install.
    const std::wstring uninstallKey = std::wstring(kUninstallKeyPrefix) + kDisplayName;
    EXPECT_EQ(ReadMachineValue(kProductKey, L"InstallPath").Units(), program + L'\0');
    EXPECT_EQ(ReadMachineValue(uninstallKey, L"DisplayIcon").Units(), program + L'\0');
    EXPECT_FALSE(ReadMachineValue(kRunKey, L"Quillnote").found);
    // Nothing under the shipped product's key names this folder.
    EXPECT_EQ(ReadMachineValue(L"SOFTWARE\\tovel\\kavrin", L"path").Units().find(folder), std::wstring::npos);

    // Its links start its program; its repair link starts its repair tool;
    // the shipped product's repair link is not made.
    EXPECT_EQ(ReadShellLink(desktopLink).target, program);
    EXPECT_EQ(ReadShellLink(menu + L"\\" + kShortcutName + L".lnk").target, program);
    EXPECT_EQ(ReadShellLink(menu + L"\\" + kRepairLink).target, folder + L"\\qnrepair.exe");
    EXPECT_FALSE(FileExists(menu + L"\\\u7f51\u7edc\u4fee\u590d\u5de5\u5177.lnk"));  // 网络修复工具.lnk

    DeleteMachineTree(L"SOFTWARE\\Quillworks");
    DeleteMachineTree(uninstallKey);
    RemoveTree(menu);
    DeleteFileW(desktopLink.c_str());
    RemoveTree(folder);
}

// Its wizard names it: the window title and a second wizard's notice are
// its manifest's texts.
TEST(SecondProduct, ItsWizardSpeaksOfItself) {
    RunningInstaller first(L"", Installer());
    ASSERT_TRUE(first.started()) << "CreateProcessW error " << first.startError();
    const HWND page = WaitForMarkedWindow(first.id(), kMainWindowMark, kStartMs);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitForFadedIn(page, kDialogMs));
    wchar_t title[64] = {};
    GetWindowTextW(page, title, 64);
    EXPECT_STREQ(title, L"Quillnote \u5b89\u88c5");  // Quillnote 安装

    RunningInstaller second(L"", Installer());
    ASSERT_TRUE(second.started()) << "CreateProcessW error " << second.startError();
    const HWND notice = WaitForMarkedWindow(second.id(), kDialogMark, kStartMs);
    ASSERT_NE(notice, nullptr);
    // 羽记安装程序已经在运行 / 只能运行一个
    EXPECT_EQ(
        MessageDialogText(notice),
        L"\u7fbd\u8bb0\u5b89\u88c5\u7a0b\u5e8f\u5df2\u7ecf\u5728\u8fd0\u884c\n\u53ea\u80fd\u8fd0\u884c\u4e00\u4e2a");
    Click(notice, 1);
    EXPECT_EQ(second.WaitForExit(kEndMs), 2);

    // Cancelled through the close button and its confirmation.
    Click(page, 2002);
    const HWND confirmation = WaitForWindowOfSize(first.id(), 300, 150, kDialogMs);
    ASSERT_NE(confirmation, nullptr);
    Click(confirmation, 2);
    EXPECT_EQ(first.WaitForExit(kEndMs), 0);
}

// Its wizard's logo and page background are its own pictures; the others
// are the skin's, as the shipped installer has them.
TEST(SecondProduct, ItsWizardCarriesItsOwnPictures) {
    const HMODULE own = LoadLibraryExW(Installer().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    const HMODULE shipped = LoadLibraryExW(InstallerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(shipped, nullptr);
    for (const int id : {201, 202}) {
        const std::string picture = ResourceBytes(own, static_cast<WORD>(id), L"PNG");
        EXPECT_EQ(picture, ReadFileBytes(ProductFile(L"wizard_pictures/" + std::to_wstring(id) + L".png"))) << id;
        EXPECT_NE(picture, ResourceBytes(shipped, static_cast<WORD>(id), L"PNG")) << id;
    }
    for (const int id : {205, 233, 234}) {
        bool found = false;
        EXPECT_EQ(ResourceBytes(own, static_cast<WORD>(id), L"PNG", &found),
                  ResourceBytes(shipped, static_cast<WORD>(id), L"PNG"))
            << id;
        EXPECT_TRUE(found) << id;
    }
    FreeLibrary(own);
    FreeLibrary(shipped);
}

}  // namespace
