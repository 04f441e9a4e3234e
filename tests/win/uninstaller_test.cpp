// The product's uninstaller (Uninstall.exe) run from a folder of its own:
// what it refuses, what it removes, what it leaves (a user's files, anything
// behind a link, another installation's registration), and its question when
// started without "-s".
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cwctype>
#include <initializer_list>
#include <iostream>
#include <vector>

#include "engine/product_names.h"
#include "platform/win_handles.h"
#include "tests/win/install_inspection.h"
#include "tests/win/prefix_snapshot.h"
#include "tests/win/win_test_support.h"

namespace {

constexpr DWORD kRunMs = 60000;
// The names compiled into the tree's Uninstall.exe (product/manifest.toml):
// display name and link base name "澈禾".
const wchar_t kProductName[] = L"\u6f88\u79be";
const std::wstring kUninstallKey =
    std::wstring(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + kProductName;
const std::wstring kProductKey = L"SOFTWARE\\tovel\\kavrin";
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// Another product's Uninstall key, which a forged record could name.
const std::wstring kOtherKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\rt-uninstall";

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

std::string ProductName936() { return WideTo936(kProductName); }

// The record the installer writes for this product.
std::string ProductRecord() { return Record(ProductName936() + ".lnk", ProductName936()); }

// What the installer registers for an installation in `folder`.
void Register(const std::wstring& folder) {
    ASSERT_TRUE(SetMachineString(kUninstallKey, L"DisplayName", kProductName));
    ASSERT_TRUE(SetMachineString(kUninstallKey, L"InstallLocation", folder));
    ASSERT_TRUE(SetMachineString(kProductKey, L"path", folder + L"\\kavrin.exe"));
    ASSERT_TRUE(SetMachineString(kRunKey, L"kavrin", Quoted(folder + L"\\kavrin.exe")));
}

void Unregister() {
    DeleteMachineTree(kUninstallKey);
    DeleteMachineTree(kProductKey);
    DeleteMachineTree(kOtherKey);
    DeleteMachineValue(kRunKey, L"kavrin");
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
    ASSERT_TRUE(SetMachineString(kOtherKey, L"DisplayName", L"rt-uninstall"));
    EXPECT_EQ(RunUninstaller(folder, L" -s"), 2);
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_TRUE(FileExists(folder + L"\\driver\\x86\\kvnetflt.sys"));
    EXPECT_TRUE(FileExists(folder + L"\\Uninstall.exe"));
    EXPECT_TRUE(MachineKeyExists(kOtherKey)) << "a record naming another product removes none of its registration";
    Unregister();
}

// The rows named after a name's fault carry the product's own names but for
// that one fault, so that the check of the names' form is what refuses them
// (uninstaller/record_names.h judges the form before comparing the names;
// which check refuses each is the host test RecordNames').
// AnotherProductsNames and AnotherLinkName carry plain names that are not the
// product's: the comparison refuses them.
INSTANTIATE_TEST_SUITE_P(
    Records, UninstallerRefusalTest,
    ::testing::Values(
        RefusalCase{"NoRecord", ""}, RefusalCase{"ShorterThanItsHead", Record("rt-uninstall.lnk", "rt-uninstall", 191)},
        RefusalCase{"LinkNameWithAFolder", Record("..\\..\\" + ProductName936() + ".lnk", ProductName936())},
        RefusalCase{"LinkNameWithADrive", Record("C:" + ProductName936() + ".lnk", ProductName936())},
        RefusalCase{"LinkNameNotALink", Record(ProductName936() + ".exe", ProductName936())},
        RefusalCase{"DisplayNameWithABackslash", Record(ProductName936() + ".lnk", "..\\" + ProductName936())},
        RefusalCase{"DisplayNameOfDots", Record(ProductName936() + ".lnk", "..")},
        RefusalCase{"EmptyDisplayName", Record(ProductName936() + ".lnk", "")},
        RefusalCase{"InnoSetupLog", Record("Inno Setup Uninstall Log (b)", "rt-uninstall")},
        RefusalCase{"AnotherProductsNames", Record("rt-uninstall.lnk", "rt-uninstall")},
        RefusalCase{"AnotherLinkName", Record("rt-uninstall.lnk", WideTo936(kProductName))}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.label); });

TEST(UninstallerTest, RemovesWhatTheRecordAndThePayloadNameAndKeepsTheUsersFiles) {
    const std::wstring folder = PreparedFolder(L"uninstaller-removes", ProductRecord());
    Register(folder);
    const std::wstring menu = ShellFolder(CSIDL_COMMON_PROGRAMS) + L"\\" + kProductName;
    CreateDirectoryW(menu.c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(menu + L"\\" + kProductName + L".lnk", "link"));
    ASSERT_TRUE(WriteFileBytes(menu + L"\\\u5378\u8f7d " + kProductName + L".lnk", "link"));
    const std::wstring desktopLink = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY) + L"\\" + kProductName + L".lnk";
    ASSERT_TRUE(WriteFileBytes(desktopLink, "link"));

    EXPECT_EQ(RunUninstaller(folder, L" -s"), 0);

    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_FALSE(FileExists(folder + L"\\uninstall.dat"));
    EXPECT_FALSE(FolderExists(folder + L"\\driver")) << "emptied payload folders go, deepest first";
    EXPECT_TRUE(FileExists(folder + L"\\notes.txt")) << "a file the user added stays";
    EXPECT_FALSE(MachineKeyExists(kUninstallKey));
    EXPECT_FALSE(MachineKeyExists(kProductKey));
    EXPECT_FALSE(ReadMachineValue(kRunKey, L"kavrin").found);
    EXPECT_FALSE(FolderExists(menu));
    EXPECT_FALSE(FileExists(desktopLink));

    // Not even its own file at restart: Wine's folders are all the user's
    // own (see below). The folder stays anyway, since it holds the user's file.
    const std::set<std::wstring> pending = PendingDeletions();
    EXPECT_EQ(pending.count(Upper(folder + L"\\Uninstall.exe")), 0u);
    EXPECT_EQ(pending.count(Upper(folder)), 0u);
    Unregister();
}

bool Logged(const std::wstring& line) {
    const std::vector<std::wstring> lines = ReadInstallLogLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Windows deletes at restart by path, long after the uninstaller has let its
// folders go: a user who could rename the folder then puts a link to another
// program's folder in its place, and that program's Uninstall.exe goes, and
// its folder with it. Wine gives every folder the user's SID as owner with
// full control (an owner may always change the permissions), as a user's own
// folder has them on Windows, so here neither is registered and the log
// names both. (Where only administrators hold the folders, as in Program
// Files on Windows, both are registered: host test OthersMayRename.)
TEST(UninstallerTest, LeavesItsFileAndFolderWhereAUserCouldRenameTheFolder) {
    const std::wstring folder = PreparedFolder(L"uninstaller-rename-before-restart", ProductRecord());
    ASSERT_TRUE(DeleteFileW((folder + L"\\notes.txt").c_str()));
    DeleteFileW(kInstallLogPath);

    EXPECT_EQ(RunUninstaller(folder, L" -s"), 0);

    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_TRUE(FileExists(folder + L"\\Uninstall.exe"));
    const std::set<std::wstring> pending = PendingDeletions();
    EXPECT_EQ(pending.count(Upper(folder + L"\\Uninstall.exe")), 0u);
    EXPECT_EQ(pending.count(Upper(folder)), 0u);
    EXPECT_TRUE(Logged(L"skip restart delete: " + folder + L"\\Uninstall.exe"));
    EXPECT_TRUE(Logged(L"skip restart delete: " + folder));
    Unregister();
}

// Another installation of the product registered after this one (in another
// folder) keeps its Uninstall key, program path and start-up value; a user's
// file in a payload folder keeps that folder.
TEST(UninstallerTest, LeavesTheRegistrationOfAnInstallationElsewhere) {
    const std::wstring folder = PreparedFolder(L"uninstaller-elsewhere", ProductRecord());
    ASSERT_TRUE(WriteFileBytes(folder + L"\\driver\\x86\\mine.txt", "the user's own"));
    const std::wstring elsewhere = FreshFolder(L"uninstaller-other-installation");
    Register(elsewhere);

    EXPECT_EQ(RunUninstaller(folder, L" -s"), 0);

    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_FALSE(FileExists(folder + L"\\driver\\x86\\kvnetflt.sys"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\driver\\x86\\mine.txt"), "the user's own");
    EXPECT_EQ(ReadMachineValue(kUninstallKey, L"InstallLocation").Units(), elsewhere + L'\0');
    EXPECT_EQ(ReadMachineValue(kProductKey, L"path").Units(), elsewhere + L"\\kavrin.exe" + L'\0');
    EXPECT_EQ(ReadMachineValue(kRunKey, L"kavrin").Units(), Quoted(elsewhere + L"\\kavrin.exe") + L'\0');
    Unregister();
}

TEST(UninstallerTest, NeverRemovesAnythingBehindALinkInTheFolder) {
    const std::wstring folder = PreparedFolder(L"uninstaller-links", ProductRecord());
    const std::wstring outside = FreshFolder(L"uninstaller-outside");
    CreateDirectoryW((outside + L"\\x86").c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(outside + L"\\x86\\kvnetflt.sys", "someone else's"));
    RemoveTree(folder + L"\\driver");
    if (!MakeSymlink(folder + L"\\driver", outside)) GTEST_SKIP() << "no symbolic links on this machine";

    EXPECT_EQ(RunUninstaller(folder, L" -s"), 0);

    EXPECT_EQ(ReadFileBytes(outside + L"\\x86\\kvnetflt.sys"), "someone else's");
    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
}

// Swaps the folder "driver" of the given folder and the link "driver-link"
// back and forth, as fast as renames go, until "uninstall.dat" is gone; the
// link stands in the folder's place half the time. A program of Wine's host,
// not of Wine: no sharing rule stands in its way (stronger than any Windows
// program against folders the uninstaller holds), and it renames the link
// itself, which a program in Wine cannot. It reports the swaps done and those
// done during the removal: begun once "kavrin.ini" was gone, which the
// uninstaller removes before any file of "driver" (the manifest's order).
// Both files are looked at every 16 swaps only, so that the swaps keep their
// pace.
constexpr char kFlipper[] = R"(import os, sys
os.chdir(sys.argv[1])
open(sys.argv[2], "w").write("flipping")
flips = during = 0
while True:
    if flips % 16 == 0:
        if not os.path.exists("uninstall.dat"):
            break
        removing = not os.path.exists("kavrin.ini")
    try:
        os.rename("driver", "driver-away")
        os.rename("driver-link", "driver")
        os.rename("driver", "driver-link")
        os.rename("driver-away", "driver")
        flips += 1
        during += removing
    except OSError:
        if os.path.islink("driver") and os.path.isdir("driver-away"):
            os.rename("driver", "driver-link")
            os.rename("driver-away", "driver")
open(sys.argv[2], "w").write("flips %d during %d" % (flips, during))
)";

// The files of the payload folder "driver" (its two folders x86 and x64 of
// four drivers' three files, and two beside them), relative to it; the two
// folders are made in each of `folders`.
std::vector<std::wstring> DriverFiles(std::initializer_list<std::wstring> folders) {
    std::vector<std::wstring> names = {L"kvdrv.ini", L"install.cfg"};
    for (const wchar_t* architecture : {L"x86", L"x64"}) {
        for (const std::wstring& folder : folders) CreateDirectoryW((folder + L"\\" + architecture).c_str(), nullptr);
        for (const wchar_t* driver : {L"kvnetflt", L"kvwfp", L"kvtun", L"kvndis"}) {
            for (const wchar_t* kind : {L".sys", L".inf", L".cat"}) {
                names.push_back(std::wstring(architecture) + L"\\" + driver + kind);
            }
        }
    }
    return names;
}

// Rounds of each race below, each in a fresh folder, until its attack fell
// within a removal: the removal takes a few milliseconds here, and now and
// then the attacker does not run during one (a loaded machine, or a removal
// between two of the flipper's looks). Each round makes all of its checks.
constexpr int kRaceRounds = 5;

// One round of the swap race; `during` gets the swaps done while the
// uninstaller removed the payload.
void SwapRound(unsigned long& during) {
    // The last round's link, which Wine cannot remove while its folder holds
    // anything.
    RemoveTreeFromUnixSide(L"C:\\kavrin-tests\\uninstaller-swapped");
    const std::wstring folder = PreparedFolder(L"uninstaller-swapped", ProductRecord());
    const std::wstring victim = FreshFolder(L"uninstaller-victim");
    const std::vector<std::wstring> names = DriverFiles({folder + L"\\driver", victim});
    for (const std::wstring& name : names) {
        ASSERT_TRUE(WriteFileBytes(folder + L"\\driver\\" + name, "payload"));
        ASSERT_TRUE(WriteFileBytes(victim + L"\\" + name, "someone else's"));
    }
    const std::wstring link = folder + L"\\driver-link";
    if (!MakeSymlink(link, victim) || !IsReparsePoint(link)) GTEST_SKIP() << "no symbolic links to folders here";

    const std::wstring work = FreshFolder(L"uninstaller-flipper");
    ASSERT_TRUE(WriteFileBytes(work + L"\\flipper.py", kFlipper));
    const std::wstring report = work + L"\\report.txt";
    // Wine starts a program of its host without a process handle: the report
    // says when it runs and when it has ended.
    StartTestProgram(L"Z:\\usr\\bin\\env python3 " + Quoted(Utf8ToWide(UnixPath(work + L"\\flipper.py"))) + L" " +
                     Quoted(Utf8ToWide(UnixPath(folder))) + L" " + Quoted(Utf8ToWide(UnixPath(report))));
    for (int i = 0; i < 3000 && ReadFileBytes(report) != "flipping"; ++i) Sleep(10);
    ASSERT_EQ(ReadFileBytes(report), "flipping");

    EXPECT_EQ(RunUninstaller(folder, L" -s"), 0);
    for (int i = 0; i < 3000 && ReadFileBytes(report).rfind("flips ", 0) != 0; ++i) Sleep(10);
    const std::string flipped = ReadFileBytes(report);
    std::cout << "flipper: " << flipped << "\n";
    unsigned long flips = 0;
    ASSERT_EQ(std::sscanf(flipped.c_str(), "flips %lu during %lu", &flips, &during), 2) << flipped;

    size_t lost = 0;
    for (const std::wstring& name : names) lost += ReadFileBytes(victim + L"\\" + name) != "someone else's";
    EXPECT_EQ(lost, 0u) << "files of the other folder deleted through the link, of " << names.size();
    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
    // The link goes as a link: removing the folders later must not meet it.
    for (const std::wstring& left : {link, folder + L"\\driver"}) {
        if (IsReparsePoint(left)) RemoveDirectoryW(left.c_str());
    }
}

// An attacker swaps the payload folder "driver" for a link to another folder
// and back while the uninstaller works: each item is reached from the held
// install folder through handles, never by its path again after its check,
// so nothing of the other folder goes, however the swaps fall.
TEST(UninstallerTest, NeverDeletesThroughAFolderSwappedDuringTheRemoval) {
    unsigned long during = 0;
    for (int round = 0; round < kRaceRounds && during == 0 && !HasFatalFailure() && !IsSkipped(); ++round) {
        SwapRound(during);
    }
    if (IsSkipped()) return;
    EXPECT_GT(during, 0u) << "no swap happened while the uninstaller removed the payload, in " << kRaceRounds
                          << " rounds";
}

// One round of the rename race; the counts of the renamer's renames that
// went through and of those refused with 32 are added to `renamed` and
// `refused`.
void RenameRound(unsigned long& renamed, unsigned long& refused) {
    const std::wstring folder = PreparedFolder(L"uninstaller-renamed", ProductRecord());
    for (const std::wstring& name : DriverFiles({folder + L"\\driver"})) {
        ASSERT_TRUE(WriteFileBytes(folder + L"\\driver\\" + name, "payload"));
    }
    const std::wstring report = FreshFolder(L"uninstaller-renamer") + L"\\report.txt";
    const StartedProgram renamer = StartTestProgram(Quoted(ThisFolder() + L"\\folder_renamer.exe") + L" " +
                                                    Quoted(folder) + L" driver uninstall.dat " + Quoted(report));
    ASSERT_TRUE(renamer.process);
    for (int i = 0; i < 3000 && ReadFileBytes(report) != "renaming"; ++i) Sleep(10);
    ASSERT_EQ(ReadFileBytes(report), "renaming");

    EXPECT_EQ(RunUninstaller(folder, L" -s"), 0);
    if (WaitForSingleObject(renamer.process.get(), 10000) != WAIT_OBJECT_0) TerminateProcess(renamer.process.get(), 1);

    const std::string counted = ReadFileBytes(report);
    std::cout << "renamer: " << counted << "\n";
    unsigned long moved = 0, held = 0, other = 0, last = 0;
    ASSERT_EQ(
        std::sscanf(counted.c_str(), "renamed %lu refused32 %lu other %lu last %lu", &moved, &held, &other, &last), 4)
        << counted;
    renamed += moved;
    refused += held;
    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
}

// A program inside Wine renames the payload folder "driver" away and back
// during the removal: each time the uninstaller's walk holds it on the way
// to an item inside, the rename is refused with 32 (it is opened without
// delete sharing, and Wine enforces sharing between its processes). Which
// renames meet a held folder depends on timing; across the removal's walks
// through "driver" (two per payload entry below it) some do.
TEST(UninstallerTest, HoldsEachFolderOnItsWayAgainstRenames) {
    unsigned long renamed = 0, refused = 0;
    for (int round = 0; round < kRaceRounds && refused == 0 && !HasFatalFailure(); ++round) {
        RenameRound(renamed, refused);
    }
    EXPECT_GT(refused, 0u) << "no rename met a folder the uninstaller held, in " << kRaceRounds << " rounds";
    EXPECT_GT(renamed, 0u) << "the folder was never free to rename";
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

// The question process `id` shows, waited for up to 30 s; null when none
// shows.
HWND QuestionOf(DWORD id) {
    MessageBoxSearch search{id, nullptr};
    for (int waited = 0; waited < 300 && search.found == nullptr; ++waited) {
        Sleep(100);
        EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

// Without "-s" it asks once; "No" leaves everything.
TEST(UninstallerTest, AsksOnceAndDeclinedRemovesNothing) {
    const std::wstring folder = PreparedFolder(L"uninstaller-asks", ProductRecord());
    const StartedProgram started = StartTestProgram(Quoted(folder + L"\\Uninstall.exe"), folder);
    ASSERT_TRUE(started.process);
    const KernelHandle& process = started.process;

    const HWND question = QuestionOf(started.id);
    ASSERT_NE(question, nullptr) << "no question";
    wchar_t text[256] = {};
    GetDlgItemTextW(question, 0xFFFF, text, 256);
    EXPECT_NE(std::wstring(text).find(kProductName), std::wstring::npos) << "names the product";
    EXPECT_NE(GetDlgItem(question, IDNO), nullptr) << "a Yes/No question";
    PostMessageW(question, WM_COMMAND, IDNO, 0);

    ASSERT_EQ(WaitForSingleObject(process.get(), kRunMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 1u);
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_TRUE(FileExists(folder + L"\\uninstall.dat"));
}

// Which folder another program tries to rename while the uninstaller runs:
// its own folder "up\kv", or the folder "up" above it.
struct HeldCase {
    const char* label;
    const wchar_t* renamed;
};

class UninstallerHoldTest : public ::testing::TestWithParam<HeldCase> {};

// The uninstaller holds its folder and every folder above it from its check
// to its end: while it asks its question (a moment when it is known to hold
// them) no other program can rename one away to put a link in its place.
// Wine enforces the sharing between its processes, as Windows does.
TEST_P(UninstallerHoldTest, NoFolderOnItsPathCanBeRenamedWhileItRuns) {
    const std::wstring base = FreshFolder(L"uninstaller-held");
    const std::wstring folder = PreparedFolder(L"uninstaller-held\\up\\kv", ProductRecord());
    const std::wstring renamed = base + L"\\" + GetParam().renamed, away = renamed + L"-away";
    const StartedProgram started = StartTestProgram(Quoted(folder + L"\\Uninstall.exe"), folder);
    ASSERT_TRUE(started.process);
    const HWND question = QuestionOf(started.id);
    ASSERT_NE(question, nullptr) << "no question";

    const BOOL moved = MoveFileExW(renamed.c_str(), away.c_str(), 0);
    const DWORD error = GetLastError();
    if (moved) MoveFileExW(away.c_str(), renamed.c_str(), 0);
    EXPECT_FALSE(moved) << "renamed while the uninstaller held it";
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));

    PostMessageW(question, WM_COMMAND, IDYES, 0);
    ASSERT_EQ(WaitForSingleObject(started.process.get(), kRunMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeProcess(started.process.get(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(FileExists(folder + L"\\kavrin.ini"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\notes.txt"), "the user's own");
    // Once it has ended, the folders are free again.
    EXPECT_TRUE(MoveFileExW(renamed.c_str(), away.c_str(), 0)) << GetLastError();
}

INSTANTIATE_TEST_SUITE_P(Folders, UninstallerHoldTest,
                         ::testing::Values(HeldCase{"ItsOwnFolder", L"up\\kv"}, HeldCase{"TheFolderAboveIt", L"up"}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.label); });

// How the uninstaller is reached through a link: the link stands for its
// folder "real\kv", or for the folder "real" above it.
struct LinkCase {
    const char* label;
    const wchar_t* target;   // what the link "via" names
    const wchar_t* started;  // the folder the uninstaller is started from
};

class UninstallerLinkTest : public ::testing::TestWithParam<LinkCase> {};

// Started through a link (a symbolic link or junction to its folder or a
// folder above it), the uninstaller refuses: whoever made the link chose what
// the paths below it name. Nothing of the folder behind the link goes.
TEST_P(UninstallerLinkTest, RefusesAFolderReachedThroughALink) {
    // A run that failed may leave the link.
    RemoveTreeFromUnixSide(L"C:\\kavrin-tests\\uninstaller-through-link");
    const std::wstring base = FreshFolder(L"uninstaller-through-link");
    const std::wstring folder = PreparedFolder(L"uninstaller-through-link\\real\\kv", ProductRecord());
    if (!MakeSymlink(base + L"\\via", base + L"\\" + GetParam().target) || !IsReparsePoint(base + L"\\via")) {
        GTEST_SKIP() << "no symbolic links to folders here";
    }
    const std::wstring started = base + L"\\" + GetParam().started;
    ASSERT_TRUE(FileExists(started + L"\\Uninstall.exe")) << "the link leads to the uninstaller";

    EXPECT_EQ(RunUninstaller(started, L" -s"), 2);

    for (const wchar_t* name : {L"Uninstall.exe", L"uninstall.dat", L"kavrin.ini", L"driver\\x86\\kvnetflt.sys"}) {
        EXPECT_TRUE(FileExists(folder + L"\\" + name)) << WideTo936(name);
    }
    const std::set<std::wstring> pending = PendingDeletions();
    for (const std::wstring& path : {folder, started}) {
        EXPECT_EQ(pending.count(Upper(path + L"\\Uninstall.exe")), 0u) << WideTo936(path);
        EXPECT_EQ(pending.count(Upper(path)), 0u) << WideTo936(path);
    }
    RemoveTreeFromUnixSide(base);
}

INSTANTIATE_TEST_SUITE_P(Links, UninstallerLinkTest,
                         ::testing::Values(LinkCase{"ItsOwnFolder", L"real\\kv", L"via"},
                                           LinkCase{"AFolderAboveIt", L"real", L"via\\kv"}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.label); });

}  // namespace
