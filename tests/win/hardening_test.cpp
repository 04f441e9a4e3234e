// The installer as another program on the same machine meets it: planted
// programs and libraries in the install folder, hostile command-line folders,
// links in and above the install folder, and a foreign folder's contents.
// Each case runs the real installer end to end; a control shows the probe
// would have seen the harm.
#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "engine/folder_acl.h"
#include "engine/folder_acl_win.h"
#include "engine/install_dir_win.h"
#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/shell_folders.h"
#include "tests/win/install_inspection.h"
#include "tests/win/win_test_support.h"

namespace {

constexpr DWORD kInstallTimeoutMs = 120000;
const std::wstring kUninstall = std::wstring(kUninstallKeyPrefix) + L"\u6f88\u79be";

int Install(const std::wstring& arguments, const std::wstring& workingFolder = L"") {
    return RunProgram(Quoted(InstallerPath()) + L" " + arguments, workingFolder, kInstallTimeoutMs);
}

// A sample program or library with bytes of its own appended: it still runs
// or loads, but it is not what the installer carries.
std::string Planted(const wchar_t* sample) { return ReadFileBytes(SamplesFolder() + L"\\" + sample) + "planted"; }

// Opens a file for reading and denies writing, as a running program would.
HANDLE Hold(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
}

bool Contains(const std::vector<std::wstring>& lines, const std::wstring& line) {
    for (const std::wstring& l : lines) {
        if (l == line) return true;
    }
    return false;
}

class Hostile : public ::testing::Test {
protected:
    void SetUp() override { DeleteMachineTree(kUninstall); }
    void TearDown() override { CloseSampleProduct(0); }
};

TEST_F(Hostile, PlantedProgramsAndLibraryThatCannotBeOverwrittenAreNeitherStartedNorLoaded) {
    const std::wstring folder = FreshFolder(L"planted");
    const std::wstring installer = ThisFolder() + L"\\kavrin_setup+20405.exe";  // carries a sales id
    ASSERT_TRUE(CopyFileW(InstallerPath().c_str(), installer.c_str(), FALSE));
    const wchar_t* const programs[] = {L"Tallyman.exe", L"VAVavod.exe", L"VAVavod64.exe", L"kavrin.exe"};
    for (const wchar_t* name : programs) ASSERT_TRUE(WriteFileBytes(folder + L"\\" + name, Planted(L"NetMender.exe")));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\qz.dll", Planted(L"qz.dll")));

    std::vector<HANDLE> held;
    for (const wchar_t* name : programs) held.push_back(Hold(folder + L"\\" + name));
    held.push_back(Hold(folder + L"\\qz.dll"));
    for (HANDLE h : held) ASSERT_NE(h, INVALID_HANDLE_VALUE);

    const std::wstring journal = StartJournal(L"planted");
    const ProductPrograms before = SnapshotProductPrograms();
    EXPECT_EQ(RunProgram(Quoted(installer) + L" /s x " + Quoted(folder) + L" 1", L"", kInstallTimeoutMs),
              kExitPayloadIncomplete);
    // Whatever the installer started is running or has journalled by now.
    for (const std::wstring& started : ProductProgramsStartedSince(before, journal)) {
        ADD_FAILURE() << "started: " << WideTo936(started);
    }
    EXPECT_FALSE(FileExists(folder + L"\\config\\subSalesID.txt"));  // the planted qz.dll was not loaded
    // The rest was installed, and each file that could not be written has
    // its line in the folder-failure format (32: held by another process).
    EXPECT_TRUE(FileExists(folder + L"\\uninstall.dat"));
    const auto log = ReadInstallLogLines();
    std::wstring forward = folder;
    for (wchar_t& c : forward) c = c == L'\\' ? L'/' : c;
    EXPECT_TRUE(Contains(log, forward + L"/Tallyman.exe   32"));
    EXPECT_TRUE(Contains(log, forward + L"/qz.dll   32"));
    for (HANDLE h : held) CloseHandle(h);

    // Control: the same run with nothing held writes and uses its own files.
    EXPECT_EQ(RunProgram(Quoted(installer) + L" /s x " + Quoted(folder) + L" 1", L"", kInstallTimeoutMs), 2);
    EXPECT_TRUE(CloseSampleProduct(10000));
    EXPECT_EQ(StartedPrograms(journal, L"kavrin.exe").size(), 1u);
    EXPECT_TRUE(FileExists(folder + L"\\config\\subSalesID.txt"));
    DeleteFileW(installer.c_str());
}

// What a hostile command-line folder must do: be refused with nothing
// installed, or install into a folder that is exactly what it says.
TEST_F(Hostile, CommandLineFoldersThatAreNotPlainLocalFoldersAreRefused) {
    const std::wstring base = FreshFolder(L"hostile");
    // A program where a broken quote would start one, and someone's folders
    // that a refused folder must not have touched.
    ASSERT_TRUE(WriteFileBytes(base + L"\\q.exe", Planted(L"NetMender.exe")));
    ASSERT_TRUE(WriteFileBytes(base + L"\\a-file", "a file, not a folder"));
    ASSERT_TRUE(CreateParentDirectories((base + L"\\kav\\config\\x").c_str()));
    ASSERT_TRUE(WriteFileBytes(base + L"\\kav\\config\\keep.cfg", "someone's settings"));
    ASSERT_TRUE(CreateParentDirectories(L"C:\\data\\x"));
    ASSERT_TRUE(WriteFileBytes(L"C:\\data\\kavrin-tests-keep.txt", "on the drive's root"));
    const std::wstring journal = StartJournal(L"hostile");

    const std::wstring refused[] = {
        Quoted(base + L"\\q\\\" " + base + L"\\evil"),  // the argument holds a double quote
        L"\\\\.\\" + base + L"\\device",
        L"\\\\?\\" + base + L"\\namespace",
        L"\\\\.\\NUL",
        L"\\\\localhost\\C$\\kavrin-tests\\unc",
        Quoted(base + L"\\a-file"),
        Quoted(base + L"\\dots."),
        Quoted(base + L"\\kav\U0001F600"),  // its unmappable character becomes a blank: "kav " is not "kav"
        L"C:",
        L"C:\\",
        Quoted(L"C:\\\U0001F600"),
        L"D:/",
        Quoted(base + L"\\a|b"),
    };
    for (const std::wstring& argument : refused) {
        EXPECT_EQ(Install(L"/s x " + argument + L" 0"), kExitFolderRefused) << WideTo936(argument);
        EXPECT_FALSE(MachineKeyExists(kUninstall)) << WideTo936(argument) << " was registered";
        DeleteMachineTree(kUninstall);
    }
    EXPECT_TRUE(ReadJournal(journal).empty());
    EXPECT_EQ(ReadFileBytes(base + L"\\a-file"), "a file, not a folder");
    EXPECT_EQ(ReadFileBytes(base + L"\\kav\\config\\keep.cfg"), "someone's settings");
    EXPECT_EQ(ReadFileBytes(L"C:\\data\\kavrin-tests-keep.txt"), "on the drive's root");
    EXPECT_FALSE(FolderExists(base + L"\\evil"));
    DeleteFileW(L"C:\\data\\kavrin-tests-keep.txt");
}

TEST_F(Hostile, WithNothingWrittenNothingIsRegisteredLinkedOrStarted) {
    const std::wstring base = FreshFolder(L"nothing-written");
    ASSERT_TRUE(WriteFileBytes(base + L"\\a-file", "a file where a folder would have to be"));
    const std::wstring menu = std::wstring(SpecialFolderPath(CSIDL_COMMON_PROGRAMS).c_str()) + L"\\\u6f88\u79be";
    RemoveTree(menu);
    const std::wstring journal = StartJournal(L"nothing-written");
    const ProductPrograms before = SnapshotProductPrograms();

    EXPECT_EQ(Install(L"/s x " + Quoted(base + L"\\a-file\\kavrin") + L" 1"), kExitFolderRefused);
    EXPECT_FALSE(MachineKeyExists(kUninstall));
    EXPECT_FALSE(FolderExists(menu));
    EXPECT_TRUE(ReadJournal(journal).empty());
    EXPECT_TRUE(ProductProgramsStartedSince(before, journal).empty());
    // The log's last line names the folder that could not be made, in the
    // worker's "/" form, with the error its creation got: a file stands in
    // its way (183, ERROR_ALREADY_EXISTS). No line names the whole install
    // folder with the error of opening it.
    const auto log = ReadInstallLogLines();
    ASSERT_FALSE(log.empty());
    std::wstring forward = base;
    for (wchar_t& c : forward) c = c == L'\\' ? L'/' : c;
    EXPECT_EQ(log.back(), forward + L"/a-file   183");
    for (const std::wstring& line : log) EXPECT_EQ(line.find(L"kavrin   "), std::wstring::npos) << WideTo936(line);
}

TEST_F(Hostile, ARelativeFolderIsInstalledAndRegisteredAsAnAbsoluteOne) {
    const std::wstring base = FreshFolder(L"relative");
    ASSERT_TRUE(CreateDirectoryW((base + L"\\start").c_str(), nullptr));
    EXPECT_EQ(Install(L"/s x ..\\kv_up 0", base + L"\\start"), 2);
    EXPECT_TRUE(FileExists(base + L"\\kv_up\\uninstall.dat"));
    EXPECT_EQ(ReadMachineValue(kUninstall, L"InstallLocation").Units(), base + L"\\kv_up" + L'\0');
}

TEST_F(Hostile, AForeignFolderKeepsItsFilesAndAnEarlierInstallationIsCleared) {
    const std::wstring apps = FreshFolder(L"apps");
    ASSERT_TRUE(CreateParentDirectories((apps + L"\\data\\x").c_str()));
    ASSERT_TRUE(CreateParentDirectories((apps + L"\\config\\x").c_str()));
    ASSERT_TRUE(WriteFileBytes(apps + L"\\data\\keep.txt", "another program's data"));
    ASSERT_TRUE(WriteFileBytes(apps + L"\\config\\other.ini", "another program's settings"));
    ASSERT_TRUE(WriteFileBytes(apps + L"\\notice.txt", "another program's notice"));
    EXPECT_EQ(Install(L"/s x " + Quoted(apps) + L" 0"), 2);
    EXPECT_EQ(ReadFileBytes(apps + L"\\data\\keep.txt"), "another program's data");
    EXPECT_EQ(ReadFileBytes(apps + L"\\config\\other.ini"), "another program's settings");
    EXPECT_EQ(ReadFileBytes(apps + L"\\notice.txt"), "another program's notice");
    EXPECT_TRUE(FileExists(apps + L"\\uninstall.dat"));

    // Now it holds an installation of ours: the delete list runs.
    EXPECT_EQ(Install(L"/s x " + Quoted(apps) + L" 0"), 2);
    EXPECT_FALSE(FileExists(apps + L"\\data\\keep.txt"));
    EXPECT_FALSE(FileExists(apps + L"\\notice.txt"));
    EXPECT_FALSE(FileExists(apps + L"\\config\\other.ini"));
}

TEST_F(Hostile, LinksInAndAboveTheInstallFolderAreNeverFollowed) {
    const std::wstring base = FreshFolder(L"links");
    const std::wstring outside = base + L"\\outside";
    ASSERT_TRUE(CreateParentDirectories((outside + L"\\x").c_str()));
    ASSERT_TRUE(WriteFileBytes(outside + L"\\precious.txt", "keep me"));
    ASSERT_TRUE(WriteFileBytes(outside + L"\\kavrin.log", "not a log of ours"));
    ASSERT_TRUE(
        WriteFileBytes(outside + L"\\uninstall.dat", std::string(832, 'x')));  // looks like an earlier installation
    if (!MakeSymlink(base + L"\\as-link", outside) || !IsReparsePoint(base + L"\\as-link")) {
        GTEST_SKIP() << "no symbolic links to folders here";
    }

    // The install folder is a link, or lies under one: refused.
    EXPECT_EQ(Install(L"/s x " + Quoted(base + L"\\as-link") + L" 0"), kExitFolderRefused);
    EXPECT_EQ(Install(L"/s x " + Quoted(base + L"\\as-link\\below") + L" 0"), kExitFolderRefused);
    EXPECT_FALSE(MachineKeyExists(kUninstall));
    EXPECT_FALSE(FolderExists(outside + L"\\below"));
    EXPECT_EQ(ReadFileBytes(outside + L"\\uninstall.dat"), std::string(832, 'x'));

    // An earlier installation whose "config" and "log" folders are links to
    // someone else's folder: the delete list removes neither through them.
    const std::wstring folder = base + L"\\installed";
    ASSERT_EQ(Install(L"/s x " + Quoted(folder) + L" 0"), 2);
    ASSERT_TRUE(FileExists(folder + L"\\uninstall.dat"));
    RemoveTree(folder + L"\\config");
    ASSERT_TRUE(MakeSymlink(folder + L"\\config", outside));
    ASSERT_TRUE(MakeSymlink(folder + L"\\log", outside));
    ASSERT_TRUE(IsReparsePoint(folder + L"\\config"));
    ASSERT_EQ(ReadFileBytes(folder + L"\\log\\kavrin.log"), "not a log of ours");  // the link works
    // The entries below the links are not written: the exit code says so.
    EXPECT_EQ(Install(L"/s x " + Quoted(folder) + L" 0"), kExitPayloadIncomplete);
    EXPECT_EQ(ReadFileBytes(outside + L"\\precious.txt"), "keep me");
    EXPECT_EQ(ReadFileBytes(outside + L"\\kavrin.log"), "not a log of ours");
    // Nor is the payload written through them ("config/net.cfg").
    EXPECT_FALSE(FileExists(outside + L"\\net.cfg"));
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));
}

// Which folder the attacker swaps: the install folder "up\kv" itself, or
// the folder "up" above it. The victim stands in for the swapped folder, so
// the installer's paths below it would lead to the victim's `below`.
struct SwapCase {
    const char* label;
    const wchar_t* swapped;
    const wchar_t* below;
};

class SwappedFolder : public Hostile, public ::testing::WithParamInterface<SwapCase> {};

// An unprivileged program renames the folder away the moment the delete list
// has removed the record, and links another folder in its place: the install
// folder and every folder above it are held from their checks on, so the
// rename fails, and the other folder keeps its files and gets no payload.
TEST_P(SwappedFolder, AFolderSwappedForALinkDuringTheInstallationIsNeverFollowed) {
    // A run that failed leaves the attacker's link.
    RemoveTreeFromUnixSide(L"C:\\kavrin-tests\\swap");
    const std::wstring base = FreshFolder(L"swap");
    const std::wstring folder = base + L"\\up\\kv", swapped = base + L"\\" + GetParam().swapped;
    const std::wstring victim = base + L"\\victim", reached = victim + GetParam().below;
    const wchar_t* const trees[] = {L"config", L"data", L"log"};
    for (const wchar_t* tree : trees) {
        ASSERT_TRUE(CreateParentDirectories((reached + L"\\" + tree + L"\\x").c_str()));
        ASSERT_TRUE(WriteFileBytes(reached + L"\\" + tree + L"\\keep.txt", "someone else's"));
    }
    if (!MakeSymlink(base + L"\\probe", victim) || !IsReparsePoint(base + L"\\probe")) {
        GTEST_SKIP() << "no symbolic links to folders here";
    }
    // An earlier installation, so that the delete list runs.
    ASSERT_EQ(Install(L"/s x " + Quoted(folder) + L" 0"), 2);
    ASSERT_TRUE(FileExists(folder + L"\\uninstall.dat"));

    const std::wstring report = base + L"\\swapper.txt";
    const StartedProgram swapper =
        StartTestProgram(Quoted(ThisFolder() + L"\\folder_swapper.exe") + L" " + Quoted(folder) + L" " +
                         Quoted(swapped) + L" " + Quoted(victim) + L" " + Quoted(report));
    ASSERT_TRUE(swapper.process);
    for (int i = 0; i < 3000 && ReadFileBytes(report) != "watching"; ++i) Sleep(10);
    ASSERT_EQ(ReadFileBytes(report), "watching");
    EXPECT_EQ(Install(L"/s x " + Quoted(folder) + L" 0"), 2);
    if (WaitForSingleObject(swapper.process.get(), 10000) != WAIT_OBJECT_0) TerminateProcess(swapper.process.get(), 1);

    EXPECT_EQ(ReadFileBytes(report), "refused 32") << "the folder was renamed under the installer";
    for (const wchar_t* tree : trees) {
        EXPECT_EQ(ReadFileBytes(reached + L"\\" + tree + L"\\keep.txt"), "someone else's") << WideTo936(tree);
    }
    EXPECT_FALSE(FileExists(reached + L"\\kavrin.exe"));
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));
    EXPECT_FALSE(IsReparsePoint(swapped));
    // The links go as links: removing the tree later must not meet them.
    RemoveDirectoryW((base + L"\\probe").c_str());
    if (IsReparsePoint(swapped)) RemoveDirectoryW(swapped.c_str());
}

INSTANTIATE_TEST_SUITE_P(Swaps, SwappedFolder,
                         ::testing::Values(SwapCase{"TheInstallFolder", L"up\\kv", L""},
                                           SwapCase{"TheFolderAboveIt", L"up", L"\\kv"}),
                         [](const ::testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.label); });

// The permissions an install folder gets: Windows' own parser reads the
// descriptor as Program Files' permissions, and setting them succeeds. Wine
// accepts SetSecurityInfo but keeps no DACL, so what a folder holds afterwards
// cannot be read back here (the host test folder_acl_test reads the bytes).
TEST_F(Hostile, AnInstallFolderGetsProgramFilesPermissions) {
    InstallFolderDescriptor descriptor = InstallFolderDescriptorBytes();
    ASSERT_TRUE(IsValidSecurityDescriptor(descriptor.bytes));
    wchar_t* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor.bytes, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr));
    EXPECT_STREQ(text, L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)");
    LocalFree(text);
    EXPECT_EQ(LockDownInstallFolder(FreshFolder(L"locked").c_str()), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(Hostile, TheInstallLogIsNotWrittenThroughALink) {
    // The link of an earlier run goes while what it names is still there (Wine
    // cannot delete a link whose file is gone).
    DeleteFileW(kInstallLogPath);
    const std::wstring victim = FreshFolder(L"log-victim") + L"\\victim.txt";
    ASSERT_TRUE(WriteFileBytes(victim, "not the installer's"));
    ASSERT_TRUE(MakeSymlink(kInstallLogPath, victim));
    if (!IsReparsePoint(kInstallLogPath)) {
        DeleteFileW(kInstallLogPath);
        GTEST_SKIP() << "Wine shows a symbolic link to a file as a plain file, so no program here can tell it "
                        "from one (Windows reports it as a reparse point)";
    }
    const std::wstring folder = FreshFolder(L"log-link", false);
    EXPECT_EQ(Install(L"/s x " + Quoted(folder) + L" 0"), 2);
    EXPECT_TRUE(FileExists(folder + L"\\uninstall.dat"));
    EXPECT_EQ(ReadFileBytes(victim), "not the installer's");
    DeleteFileW(kInstallLogPath);
}

// A hard link as the log (a user may link any file it can read, a system
// file too, under the log's name): nothing is written through it, in either
// mode. Made from the Unix side; Wine reports the file's two names.
TEST_F(Hostile, TheInstallLogIsNotWrittenThroughAHardLink) {
    DeleteFileW(kInstallLogPath);
    const std::wstring victim = FreshFolder(L"log-hard-link") + L"\\victim.txt";
    ASSERT_TRUE(WriteFileBytes(victim, "not the installer's"));
    // Forced: a log an earlier program still holds may not have gone yet.
    RunUnix(
        L"Z:\\bin\\ln -f \"" + Utf8ToWide(UnixPath(victim)) + L"\" \"" + Utf8ToWide(UnixPath(kInstallLogPath)) + L"\"",
        10000);
    for (int i = 0; i < 50 && ReadFileBytes(kInstallLogPath) != "not the installer's"; ++i) Sleep(100);
    ASSERT_EQ(ReadFileBytes(kInstallLogPath), "not the installer's") << "no hard link made";

    for (InstallLog::Mode mode : {InstallLog::Mode::StartAfresh, InstallLog::Mode::Append}) {
        InstallLog log(mode);
        EXPECT_FALSE(log.isOpen());
        log.Line("written through the link");
    }
    LogDirectoryFailure(L"C:\\kavrin-tests\\x", 5);
    EXPECT_EQ(ReadFileBytes(victim), "not the installer's");
    DeleteFileW(kInstallLogPath);
}

// While a log is open its folder cannot be renamed by another program (and
// another folder or a link put in its place): the rename fails with 32. Shown
// on a folder of the tests' own, since under Wine C:\windows is held by
// Wine's own processes anyway.
TEST_F(Hostile, TheLogsFolderCannotBeRenamedWhileTheLogIsOpen) {
    const std::wstring folder = FreshFolder(L"log-folder"), away = folder + L"-away";
    RemoveTree(away);
    const std::wstring log = folder + L"\\install.log";
    {
        InstallLog open(InstallLog::Mode::StartAfresh, folder.c_str(), log.c_str());
        ASSERT_TRUE(open.isOpen());
        RunProgram(L"cmd.exe /c move " + Quoted(folder) + L" " + Quoted(away), L"", 30000);
        EXPECT_TRUE(FolderExists(folder)) << "renamed by another program while the log was open";
        EXPECT_FALSE(FolderExists(away));
        open.Line("still here");
    }
    EXPECT_EQ(ReadFileBytes(log), "still here\r\n");
    // Let go with the log: the same rename goes through.
    RunProgram(L"cmd.exe /c move " + Quoted(folder) + L" " + Quoted(away), L"", 30000);
    EXPECT_TRUE(FolderExists(away)) << "the rename itself does not work here";
    RemoveTree(away);
}

}  // namespace
