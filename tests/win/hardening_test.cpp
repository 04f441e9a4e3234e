// The installer as another program on the same machine meets it: planted
// programs and libraries in the install folder, hostile command-line folders,
// links in and above the install folder, and a foreign folder's contents.
// Each case runs the real installer end to end; a control shows the probe
// would have seen the harm.
#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>
#include <shlobj.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/folder_acl.h"
#include "engine/folder_acl_win.h"
#include "engine/file_ops.h"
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

// `path` in the install worker's "/" form, as the log names paths.
std::wstring Forward(std::wstring path) {
    for (wchar_t& c : path) c = c == L'\\' ? L'/' : c;
    return path;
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

// A payload folder that cannot be made ("cert", where a file of that name
// stands) is logged with its creation's error (183), in the worker's "/"
// form, once for each entry in it; the rest of the payload is written.
TEST_F(Hostile, APayloadFolderThatCannotBeMadeIsLoggedWithItsOwnError) {
    const std::wstring folder = FreshFolder(L"payload-folder-blocked");
    ASSERT_TRUE(WriteFileBytes(folder + L"\\cert", "a file where a payload folder would be"));
    // Entries of the payload could not be written: the exit code says so.
    EXPECT_EQ(Install(L"/s x " + Quoted(folder) + L" 0 0"), kExitPayloadIncomplete);
    EXPECT_EQ(ReadFileBytes(folder + L"\\cert"), "a file where a payload folder would be");
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));
    size_t certLines = 0;
    for (const std::wstring& line : ReadInstallLogLines()) {
        certLines += line == Forward(folder) + L"/cert   183";
        EXPECT_EQ(line.find(L"/cert/"), std::wstring::npos) << WideTo936(line);
    }
    size_t certEntries = 0;
    for (int32_t i = 0; i < Manifest.PayloadList.count; ++i) {
        certEntries += std::string(Manifest.PayloadList.entries[i]).rfind("cert/", 0) == 0;
    }
    EXPECT_GT(certEntries, 0u);
    EXPECT_EQ(certLines, certEntries);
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
    // An earlier run's links survive a removal from inside Wine.
    RemoveTreeFromUnixSide(L"C:\\kavrin-tests\\links");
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

// The installer with a sales id in its file name, beside the tests: it writes
// config\subSalesID.txt.
std::wstring InstallerWithSalesId() {
    const std::wstring installer = ThisFolder() + L"\\kavrin_setup+20405.exe";
    CopyFileW(InstallerPath().c_str(), installer.c_str(), FALSE);
    return installer;
}

// The bytes the installer carries for the payload entry `entry` ("/" form);
// empty when there is no such entry.
std::string PayloadBytes(const char* entry) {
    HMODULE module =
        LoadLibraryExW(InstallerPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    std::string bytes;
    for (int32_t i = 0; module != nullptr && i < Manifest.PayloadList.count; ++i) {
        if (lstrcmpiA(Manifest.PayloadList.entries[i], entry) == 0) {
            bytes = ResourceBytes(module, static_cast<WORD>(kPayloadFirstId + i), L"IKV");
        }
    }
    if (module != nullptr) FreeLibrary(module);
    return bytes;
}

// The names a file has (its hard links); 0 when it cannot be opened.
DWORD LinkCount(const std::wstring& path) {
    const FileHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info = {};
    return file && GetFileInformationByHandle(file.get(), &info) ? info.nNumberOfLinks : 0;
}

// The names in `folder`, "." and ".." left out.
std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// A folder of the install folder that is a link to someone else's folder
// before the installation: the payload files that belong in it are refused
// (the log names each with 1920) and so is the sales id, which nothing
// checked before; the other folder gets nothing.
TEST_F(Hostile, NothingIsWrittenThroughAFolderOfTheInstallFolderThatIsALink) {
    RemoveTreeFromUnixSide(L"C:\\kavrin-tests\\config-link");
    const std::wstring base = FreshFolder(L"config-link");
    const std::wstring folder = base + L"\\kv", victim = base + L"\\victim";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(victim.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(victim + L"\\net.cfg", "someone else's"));
    if (!MakeSymlink(folder + L"\\config", victim) || !IsReparsePoint(folder + L"\\config")) {
        GTEST_SKIP() << "no symbolic links to folders here";
    }
    const std::wstring installer = InstallerWithSalesId();
    // The config entries are refused: the exit code says so.
    EXPECT_EQ(RunProgram(Quoted(installer) + L" /s x " + Quoted(folder) + L" 0 0", L"", kInstallTimeoutMs),
              kExitPayloadIncomplete);

    EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));
    EXPECT_EQ(NamesIn(victim), std::vector<std::wstring>{L"net.cfg"});
    EXPECT_EQ(ReadFileBytes(victim + L"\\net.cfg"), "someone else's");
    EXPECT_TRUE(Contains(ReadInstallLogLines(), Forward(folder) + L"/config/net.cfg   1920"));

    // Control: with the link gone the same installer writes both there.
    RemoveTreeFromUnixSide(folder + L"\\config");
    EXPECT_EQ(RunProgram(Quoted(installer) + L" /s x " + Quoted(folder) + L" 0 0", L"", kInstallTimeoutMs), 2);
    EXPECT_EQ(ReadFileBytes(folder + L"\\config\\net.cfg"), PayloadBytes("config/net.cfg"));
    EXPECT_TRUE(FileExists(folder + L"\\config\\subSalesID.txt"));
    DeleteFileW(installer.c_str());
}

// A payload file's name, or the sales id's, that is already a second name
// (a hard link) of someone else's file, made with ln from the Unix side: the
// installer deletes that name and writes a file of its own there, so the
// other file keeps its bytes and both end with one name each.
TEST_F(Hostile, AFileWithAnotherNameIsWrittenAfreshAndTheOtherKeepsItsBytes) {
    const std::wstring base = FreshFolder(L"hard-links");
    const std::wstring folder = base + L"\\kv", victims = base + L"\\victims";
    ASSERT_TRUE(CreateParentDirectories((folder + L"\\config\\x").c_str()));
    ASSERT_TRUE(CreateDirectoryW(victims.c_str(), nullptr));
    struct Linked {
        const wchar_t* name;
        const char* entry;  // its payload entry; null for the sales id
    };
    const Linked linked[] = {
        {L"kavrin.ini", "kavrin.ini"}, {L"config\\net.cfg", "config/net.cfg"}, {L"config\\subSalesID.txt", nullptr}};
    for (size_t i = 0; i < 3; ++i) {
        const std::wstring victim = victims + L"\\" + std::to_wstring(i) + L".txt";
        const std::wstring name = folder + L"\\" + linked[i].name;
        ASSERT_TRUE(WriteFileBytes(victim, "someone else's " + std::to_string(i)));
        RunUnix(L"Z:\\bin\\ln -f \"" + Utf8ToWide(UnixPath(victim)) + L"\" \"" +
                    Utf8ToWide(UnixPath(folder) + "/" + WideTo936(Forward(linked[i].name))) + L"\"",
                10000);
        for (int wait = 0; wait < 50 && LinkCount(name) != 2; ++wait) Sleep(100);
        ASSERT_EQ(LinkCount(name), 2u) << "no hard link made: " << WideTo936(name);
    }
    const std::wstring installer = InstallerWithSalesId();
    EXPECT_EQ(RunProgram(Quoted(installer) + L" /s x " + Quoted(folder) + L" 0 0", L"", kInstallTimeoutMs), 2);

    for (size_t i = 0; i < 3; ++i) {
        const std::wstring victim = victims + L"\\" + std::to_wstring(i) + L".txt";
        const std::wstring name = folder + L"\\" + linked[i].name;
        EXPECT_EQ(ReadFileBytes(victim), "someone else's " + std::to_string(i)) << WideTo936(name);
        EXPECT_EQ(LinkCount(victim), 1u) << WideTo936(name);
        EXPECT_EQ(LinkCount(name), 1u) << WideTo936(name);
        const std::string written = ReadFileBytes(name);
        EXPECT_FALSE(written.empty()) << WideTo936(name);
        if (linked[i].entry != nullptr) {
            EXPECT_EQ(written, PayloadBytes(linked[i].entry)) << WideTo936(name);
        }
    }
    DeleteFileW(installer.c_str());
}

// A program in Wine without rights over the installer's handles moves
// another folder into the place of the payload folder "driver\x86" the
// moment it appears (folder_exchanger). The installer holds the folder from
// its making until its files are written, and writes them through that
// handle: the rename is refused (32) meanwhile, and the other folder, where
// it ends, keeps its files' bytes. The earlier installer made the folder and
// wrote its files by path, and the other folder's files were overwritten.
// A round in which the exchanger first looked after the installer had
// written the folder and let it go (a loaded machine) is no race: its rename
// succeeds and harms nothing. Up to 5 rounds are run until one has met the
// held folder; every round must leave the other folder's files as they were.
TEST_F(Hostile, APayloadFolderIsNotExchangedForAnotherWhileItsFilesAreWritten) {
    unsigned long refusedInAll = 0;
    for (int round = 1; round <= 5 && refusedInAll == 0; ++round) {
        const std::wstring base = FreshFolder(L"x86-exchanged");
        const std::wstring folder = base + L"\\kv", x86 = folder + L"\\driver\\x86", victim = base + L"\\victim";
        ASSERT_TRUE(CreateDirectoryW(victim.c_str(), nullptr));
        std::vector<std::wstring> names;
        for (int32_t i = 0; i < Manifest.PayloadList.count; ++i) {
            const std::wstring entry = From936(Manifest.PayloadList.entries[i]);
            if (entry.rfind(L"driver/x86/", 0) != 0) continue;
            names.push_back(entry.substr(11));
            ASSERT_TRUE(WriteFileBytes(victim + L"\\" + names.back(), "someone else's"));
        }
        ASSERT_FALSE(names.empty());
        const std::wstring report = base + L"\\report.txt";
        const StartedProgram exchanger =
            StartTestProgram(Quoted(ThisFolder() + L"\\folder_exchanger.exe") + L" " + Quoted(x86) + L" " +
                             Quoted(victim) + L" " + Quoted(folder + L"\\uninstall.dat") + L" " + Quoted(report));
        ASSERT_TRUE(exchanger.process);
        for (int i = 0; i < 3000 && ReadFileBytes(report) != "trying"; ++i) Sleep(10);
        ASSERT_EQ(ReadFileBytes(report), "trying");

        EXPECT_EQ(Install(L"/s x " + Quoted(folder) + L" 0 0"), 2);
        if (WaitForSingleObject(exchanger.process.get(), 10000) != WAIT_OBJECT_0) {
            TerminateProcess(exchanger.process.get(), 1);
        }
        const std::string outcome = ReadFileBytes(report);
        std::cout << "round " << round << ", exchanger: " << outcome << "\n";
        char done[16] = {};
        unsigned long refused = 0;
        ASSERT_EQ(std::sscanf(outcome.c_str(), "%15s refused32 %lu", done, &refused), 2) << outcome;
        // Wherever the other folder went, its files keep their bytes.
        const std::wstring moved = std::string(done) == "exchanged" ? x86 : victim;
        size_t overwritten = 0;
        for (const std::wstring& name : names) overwritten += ReadFileBytes(moved + L"\\" + name) != "someone else's";
        EXPECT_EQ(overwritten, 0u) << "files of the other folder overwritten, of " << names.size();
        EXPECT_EQ(NamesIn(moved).size(), names.size()) << "files added to the other folder";
        EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));
        refusedInAll += refused;
    }
    EXPECT_GT(refusedInAll, 0u) << "in 5 rounds the folder was never held against the rename";
}

// True when Everyone (S-1-1-0) has an entry in the descriptor Windows reads
// back for `path`. Wine keeps no DACL, but it maps one to the item's Unix
// mode and reads that back: an item made here (0755 or 0644) gives Everyone
// read and execute; the locked entries name nobody Wine maps to the other
// users' bits, so a locked item shows no entry for Everyone.
bool EveryoneHasAnEntry(const std::wstring& path) {
    alignas(8) BYTE bytes[4096];
    DWORD needed = 0;
    wchar_t* text = nullptr;
    if (!GetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, bytes, sizeof bytes, &needed) ||
        !ConvertSecurityDescriptorToStringSecurityDescriptorW(bytes, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text,
                                                              nullptr)) {
        ADD_FAILURE() << "no descriptor for " << WideTo936(path);
        return false;
    }
    const bool everyone = std::wstring(text).find(L";;;WD)") != std::wstring::npos;
    LocalFree(text);
    return everyone;
}

// Sets the DACL `sddl` on `path` as another program of the machine could;
// Wine turns it into the Unix mode.
void SetFolderDacl(const std::wstring& path, const wchar_t* sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr));
    EXPECT_TRUE(SetFileSecurityW(path.c_str(), DACL_SECURITY_INFORMATION, descriptor));
    LocalFree(descriptor);
}

// The permissions an install folder gets: Windows' own parser reads the
// descriptor as Program Files' permissions, and setting it succeeds and
// reaches the folder (Wine reads the locked folder back without Everyone's
// entry; the host test folder_acl_test reads the bytes).
TEST_F(Hostile, AnInstallFolderGetsProgramFilesPermissions) {
    InstallFolderDescriptor descriptor = InstallFolderDescriptorBytes();
    ASSERT_TRUE(IsValidSecurityDescriptor(descriptor.bytes));
    wchar_t* text = nullptr;
    ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
        descriptor.bytes, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr));
    EXPECT_STREQ(text, L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;0x1200a9;;;BU)");
    LocalFree(text);
    for (LockedItem item : {LockedItem::Folder, LockedItem::File}) {
        LockedItemDescriptor(item, descriptor);
        ASSERT_TRUE(IsValidSecurityDescriptor(descriptor.bytes));
        ASSERT_TRUE(ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor.bytes, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text, nullptr));
        EXPECT_STREQ(text, item == LockedItem::Folder
                               ? L"O:BAD:AI(A;OICIID;FA;;;SY)(A;OICIID;FA;;;BA)(A;OICIID;0x1200a9;;;BU)"
                               : L"O:BAD:AI(A;ID;FA;;;SY)(A;ID;FA;;;BA)(A;ID;0x1200a9;;;BU)");
        LocalFree(text);
    }
    const std::wstring folder = FreshFolder(L"locked");
    ASSERT_TRUE(EveryoneHasAnEntry(folder));
    LockScope scope = LockScope::FolderOnly;
    EXPECT_EQ(LockDownInstallFolder(folder.c_str(), true, scope), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(scope, LockScope::Whole);
    EXPECT_FALSE(EveryoneHasAnEntry(folder));

    // An item of the product's the payload writer finds in a folder that is
    // not ours gets its permissions through its own handle.
    const std::wstring config = FreshFolder(L"found-config");
    const std::wstring found[] = {config, config + L"\\net.cfg"};
    ASSERT_TRUE(WriteFileBytes(found[1], "somebody's"));
    for (const std::wstring& item : found) {
        ASSERT_TRUE(EveryoneHasAnEntry(item)) << WideTo936(item);
        const bool isFolder = &item == &found[0];
        const HANDLE opened =
            CreateFileW(item.c_str(), READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        ASSERT_NE(opened, INVALID_HANDLE_VALUE);
        EXPECT_EQ(LockProductItem(opened, isFolder ? LockedItem::Folder : LockedItem::File),
                  static_cast<DWORD>(ERROR_SUCCESS));
        CloseHandle(opened);
        EXPECT_FALSE(EveryoneHasAnEntry(item)) << WideTo936(item);
    }
}

// How far the lock reaches. Someone's existing folder: only the folder
// itself is locked, and their files and folders in it keep their
// permissions. The same folder once the product's registration names it as
// its installation: everything in it is locked, the items the delete list
// leaves too.
TEST_F(Hostile, TheLockReachesIntoAnEarlierInstallationButNotIntoSomebodysFolder) {
    // No earlier installation of the product anywhere: an earlier test's (or
    // run's) key could name this very folder.
    DeleteMachineValue(Product.ProductKey, Product.PathValue);
    const std::wstring apps = FreshFolder(L"lock-reach");
    const std::wstring theirs[] = {apps + L"\\mine", apps + L"\\mine\\keep.txt", apps + L"\\my-notes.txt"};
    ASSERT_TRUE(CreateDirectoryW(theirs[0].c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(theirs[1], "somebody's file"));
    ASSERT_TRUE(WriteFileBytes(theirs[2], "somebody's notes"));
    // Items of the product's that somebody made there first, with their own
    // permissions.
    const std::wstring ours[] = {apps + L"\\config", apps + L"\\config\\net.cfg", apps + L"\\kavrin.exe"};
    ASSERT_TRUE(CreateDirectoryW(ours[0].c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(ours[1], "somebody's settings"));
    ASSERT_TRUE(WriteFileBytes(ours[2], "somebody's program"));
    for (const std::wstring& item : theirs) ASSERT_TRUE(EveryoneHasAnEntry(item)) << WideTo936(item);
    for (const std::wstring& item : ours) ASSERT_TRUE(EveryoneHasAnEntry(item)) << WideTo936(item);

    EXPECT_EQ(Install(L"/s x " + Quoted(apps) + L" 0"), 2);
    ASSERT_TRUE(FileExists(apps + L"\\uninstall.dat"));
    EXPECT_FALSE(EveryoneHasAnEntry(apps)) << "the folder itself is not locked";
    for (const std::wstring& item : theirs) EXPECT_TRUE(EveryoneHasAnEntry(item)) << WideTo936(item) << " was locked";
    // The product's own items are made afresh and locked.
    for (const std::wstring& item : ours) EXPECT_FALSE(EveryoneHasAnEntry(item)) << WideTo936(item) << " not locked";
    EXPECT_NE(ReadFileBytes(ours[2]), "somebody's program");

    // Now registered as the product's installation: locked whole.
    EXPECT_EQ(Install(L"/s x " + Quoted(apps) + L" 0"), 2);
    EXPECT_FALSE(EveryoneHasAnEntry(apps));
    for (const std::wstring& item : theirs) EXPECT_FALSE(EveryoneHasAnEntry(item)) << WideTo936(item) << " not locked";
    EXPECT_EQ(ReadFileBytes(theirs[1]), "somebody's file");
}

// A lock that fails ends the installation before anything is deleted or
// written. Here an earlier installation holds an item the installer cannot
// open to set its permissions (a Unix socket, which Wine lists but cannot
// open; on Windows an item that denies administrators): the delete list's
// files and the earlier program stay as they were, and the log's last line
// names the folder with the lock's error.
TEST_F(Hostile, AFolderThatCannotBeLockedGetsNothingDeletedOrWritten) {
    const std::wstring folder = L"C:\\kavrin-tests\\lock-fails";
    RemoveTreeFromUnixSide(folder);
    FreshFolder(L"lock-fails");
    ASSERT_EQ(Install(L"/s x " + Quoted(folder) + L" 0"), 2);
    ASSERT_TRUE(FileExists(folder + L"\\uninstall.dat"));
    const std::string record = ReadFileBytes(folder + L"\\uninstall.dat");
    ASSERT_TRUE(WriteFileBytes(folder + L"\\kavrin.exe", "the earlier program"));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\notice.txt", "on the delete list"));
    const std::string socket = UnixPath(folder + L"\\config") + "/held.sock";
    RunUnix(L"Z:\\usr\\bin\\python3 -c \"import socket; socket.socket(socket.AF_UNIX).bind('" + Utf8ToWide(socket) +
                L"')\"",
            10000);
    // Wine lists a socket but answers no attributes for it.
    auto listed = [&] {
        WIN32_FIND_DATAW found;
        const HANDLE find = FindFirstFileW((folder + L"\\config\\held.sock").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) FindClose(find);
        return find != INVALID_HANDLE_VALUE;
    };
    for (int i = 0; i < 50 && !listed(); ++i) Sleep(100);
    ASSERT_TRUE(listed()) << "no socket made";

    // As for a refused folder: nothing was written.
    EXPECT_EQ(Install(L"/s x " + Quoted(folder) + L" 0"), kExitFolderRefused);
    // Compared as truths: a program written over it would fill the output.
    EXPECT_TRUE(ReadFileBytes(folder + L"\\kavrin.exe") == "the earlier program") << "kavrin.exe written";
    EXPECT_EQ(ReadFileBytes(folder + L"\\notice.txt"), "on the delete list");
    EXPECT_TRUE(ReadFileBytes(folder + L"\\uninstall.dat") == record) << "the record written again";
    const auto log = ReadInstallLogLines();
    ASSERT_FALSE(log.empty());
    // The error is the one opening the socket to set its permissions gets.
    const HANDLE opened = CreateFileW((folder + L"\\config\\held.sock").c_str(), READ_CONTROL | WRITE_DAC | WRITE_OWNER,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    ASSERT_EQ(opened, INVALID_HANDLE_VALUE);
    const DWORD error = GetLastError();
    EXPECT_EQ(log.back(), folder + L"   " + std::to_wstring(error));
    RemoveTreeFromUnixSide(folder);
}

// A folder above the install folder that a user without administrator
// rights may rename or delete is refused as a link is: nothing is written
// below it. Wine shows every folder as the running user's, so the other
// users' right comes from Everyone's entry (Wine's mode 0777). The install
// folder itself may be open so: it is locked.
TEST_F(Hostile, AFolderAboveThatAnyoneMayRenameIsRefused) {
    constexpr wchar_t kOpen[] = L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;WD)";
    const struct {
        const char* what;
        const wchar_t* open;
        const wchar_t* install;
        bool refused;
    } cases[] = {
        {"the folder above", L"up", L"up\\kv", true},
        {"two folders above", L"up", L"up\\mid\\kv", true},
        {"the install folder itself", L"up\\kv", L"up\\kv", false},
    };
    for (const auto& c : cases) {
        const std::wstring base = FreshFolder(L"open-above");
        const std::wstring open = base + L"\\" + c.open, folder = base + L"\\" + c.install;
        ASSERT_TRUE(CreateParentDirectories((folder + L"\\x").c_str()));
        SetFolderDacl(open, kOpen);
        EXPECT_EQ(Install(L"/s x " + Quoted(folder) + L" 0"), c.refused ? kExitFolderRefused : 2) << c.what;
        EXPECT_EQ(FileExists(folder + L"\\uninstall.dat"), !c.refused) << c.what;
        EXPECT_EQ(MachineKeyExists(kUninstall), !c.refused) << c.what;
        const auto log = ReadInstallLogLines();
        ASSERT_FALSE(log.empty()) << c.what;
        if (c.refused) {
            EXPECT_EQ(log.back(), folder + L"   " + std::to_wstring(ERROR_CANT_ACCESS_FILE)) << c.what;
        }
        DeleteMachineTree(kUninstall);
    }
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
