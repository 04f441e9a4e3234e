// The uninstall record, the install log and the clearing of an earlier
// installation: in-process against the real file system and registry, and
// end to end through the built installer.
#include <windows.h>

#include <gtest/gtest.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "engine/install_dir_win.h"
#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/shell_folders.h"
#include "engine/shortcuts.h"
#include "engine/uninstall_record_win.h"
#include "platform/win_handles.h"
#include "tests/win/install_inspection.h"
#include "tests/win/win_test_support.h"

namespace {

const std::wstring kCheHe = L"\u6f88\u79be";  // the product's display and shortcut name

std::wstring UninstallKey(const std::wstring& name) { return std::wstring(kUninstallKeyPrefix) + name; }

// A value that only an earlier run put there: it survives exactly as long as
// its key is not deleted (the registration writes its own values again).
const wchar_t kMarker[] = L"EarlierRunMarker";

bool HasMarker(const std::wstring& path) { return ReadMachineValue(path, kMarker).found; }

void SetMarker(const std::wstring& path) {
    ASSERT_TRUE(SetMachineString(path, kMarker, L"x"));
    ASSERT_TRUE(HasMarker(path));
}

// Waits up to 2 s until the file system that holds `folder` is (small) or
// is no longer (!small) the tmpfs of at most 64 KiB mounted on it.
void WaitForFolderSize(const std::wstring& folder, bool small) {
    for (int i = 0; i < 200; ++i) {
        ULARGE_INTEGER total = {};
        const bool isSmall =
            GetDiskFreeSpaceExW((folder + L"\\").c_str(), nullptr, &total, nullptr) && total.QuadPart <= 64 * 1024;
        if (isSmall == small) return;
        Sleep(10);
    }
}

std::wstring Desktop() { return SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY).c_str(); }

// `text` in code page 936, NUL-padded to `size` bytes.
std::string Field(const std::wstring& text, size_t size) {
    std::string bytes = WideTo936(text);
    bytes.resize(size, '\0');
    return bytes;
}

// A record of our own layout with the given two head blocks.
std::string Record(const std::wstring& linkName, const std::wstring& displayName) {
    return Field(linkName, 64) + Field(displayName, 128) + std::string(5 * 128, '\0');
}

// The 448-byte header of an Inno Setup uninstall log, as its format documents
// it: identification text (64 bytes), AppId (128), AppName (128), version,
// record count, end offset, flags, 27 reserved longs and a CRC.
std::string InnoSetupLog(const std::wstring& appId) {
    std::string header = Field(L"Inno Setup Uninstall Log (u)", 64) + Field(appId, 128) + Field(L"Other App", 128);
    const int32_t version = 1048, records = 0, endOffset = 448, flags = 1;
    for (int32_t value : {version, records, endOffset, flags}) {
        header.append(reinterpret_cast<const char*>(&value), 4);
    }
    header.resize(448, '\0');
    return header;
}

int Install(const std::wstring& folder, const std::wstring& tail = L"0") {
    return RunProgram(Quoted(InstallerPath()) + L" /s any " + Quoted(folder) + L" " + tail, L"", 120000);
}

// The worker starts the log afresh before its first step; the record step
// appends to it.
class RecordStep : public ::testing::Test {
protected:
    void SetUp() override { InstallLog(InstallLog::Mode::StartAfresh); }
};

TEST_F(RecordStep, WritesTheRecordAfterTheLinesOfEarlierSteps) {
    const std::wstring folder = FreshFolder(L"record \u6f88\u79be");
    ASSERT_TRUE(WriteFileBytes(kInstallLogPath, "an earlier step's line\r\n"));

    WriteUninstallRecord(folder.c_str());

    const std::string record = ReadFileBytes(folder + L"\\uninstall.dat");
    ASSERT_EQ(record.size(), 832u);
    EXPECT_EQ(record.substr(0, 192), Field(kCheHe + L".lnk", 64) + Field(kCheHe, 128));
    EXPECT_EQ(record.substr(192, 128), Field(L"61730254_2016/2.40712.13005", 128));
    EXPECT_EQ(ReadInstallLogLines(), (std::vector<std::wstring>{L"an earlier step's line", folder + L"\\uninstall.dat",
                                                                L"create file succeed"}));
}

TEST_F(RecordStep, AnOldRecordIsReportedAndReplaced) {
    const std::wstring folder = FreshFolder(L"record-old");
    ASSERT_TRUE(WriteFileBytes(folder + L"\\uninstall.dat", std::string(2000, 'o')));

    WriteUninstallRecord(folder.c_str());

    EXPECT_EQ(ReadFileBytes(folder + L"\\uninstall.dat").size(), 832u);
    EXPECT_EQ(ReadInstallLogLines(),
              (std::vector<std::wstring>{L"path file exit", folder + L"\\uninstall.dat", L"create file succeed"}));
}

// A record that cannot be written whole is removed, not left cut short
// (the next run would ignore it and skip its clean-up): on a full file
// system the file is created, its write fails, and the error is logged.
TEST_F(RecordStep, ARecordThatCannotBeWrittenWholeIsRemovedAndItsErrorLogged) {
    const std::wstring folder = FreshFolder(L"record-full");
    const std::string unixFolder = UnixPath(folder);
    ASSERT_FALSE(unixFolder.empty());
    // Mounted at the folder's real path (the prefix reaches C: through a link).
    RunUnix(
        L"Z:\\bin\\sh -c \"mount -t tmpfs -o size=16k kavrin-tests $(readlink -f '" + Utf8ToWide(unixFolder) + L"')\"",
        10000);
    // Wine does not wait for a Unix program: the mount shows as the folder's
    // size (none when mounting is not allowed here).
    WaitForFolderSize(folder, true);
    // Filled to the last byte: a file of more than the whole file system.
    const bool small = !WriteFileBytes(folder + L"\\filler", std::string(64 * 1024, 'f'));
    if (!small) {
        RemoveTree(folder);
        GTEST_SKIP() << "no small file system could be mounted here (mount needs root)";
    }

    WriteUninstallRecord(folder.c_str());

    EXPECT_FALSE(FileExists(folder + L"\\uninstall.dat"));
    EXPECT_EQ(ReadInstallLogLines(),
              (std::vector<std::wstring>{folder + L"\\uninstall.dat", L"create file succeed", L"error code   112"}));
    // Detached lazily: Wine may still hold the folder open, and a busy file
    // system would otherwise stay mounted after the run.
    RunUnix(L"Z:\\bin\\sh -c \"umount -l $(readlink -f '" + Utf8ToWide(unixFolder) + L"')\"", 10000);
    WaitForFolderSize(folder, false);
    RemoveTree(folder);
}

TEST_F(RecordStep, ARecordThatCannotBeCreatedLeavesThreeLines) {
    const std::wstring folder = FreshFolder(L"record-blocked");
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\uninstall.dat").c_str(), nullptr));

    WriteUninstallRecord(folder.c_str());

    const auto lines = ReadInstallLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], folder + L"\\uninstall.dat");
    EXPECT_EQ(lines[1], L"open failed");
    EXPECT_EQ(lines[2].rfind(L"error code   ", 0), 0u) << lines[2];
    EXPECT_NE(lines[2], L"error code   0");
    EXPECT_TRUE(FolderExists(folder + L"\\uninstall.dat"));
}

class EarlierInstallation : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::wstring& name : {kCheHe, kCheHe + L"_is1", kInnoId, kInnoId + L"_is1", std::wstring(L"victim"),
                                         kVictim, kVictim + L"_is1"}) {
            DeleteMachineKey(UninstallKey(name + L"\\sub"));
            DeleteMachineKey(UninstallKey(name));
        }
    }
    void TearDown() override { CloseSampleProduct(0); }
    const std::wstring kInnoId = L"{3F2A7C1E-8B4D-4E6A-9C21-5D7E8F9A0B1C}";
    const std::wstring kVictim = L"VictimApp";  // another product, registered by its Inno Setup installer
};

TEST_F(EarlierInstallation, AFreshFolderTouchesNoKeyAndNoDesktopFile) {
    const std::wstring folder = FreshFolder(L"fresh", false);
    ASSERT_TRUE(CreateMachineKey(UninstallKey(kCheHe)));
    ASSERT_TRUE(CreateMachineKey(UninstallKey(kCheHe + L"_is1")));
    const std::wstring link = Desktop() + L"\\" + kCheHe + L".lnk";
    ASSERT_TRUE(WriteFileBytes(link, "someone's link"));

    EXPECT_EQ(Install(folder, L"0 0"), 2);

    EXPECT_TRUE(MachineKeyExists(UninstallKey(kCheHe)));
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kCheHe + L"_is1")));
    EXPECT_EQ(ReadFileBytes(link), "someone's link");
    EXPECT_EQ(ReadFileBytes(folder + L"\\uninstall.dat").size(), 832u);
    const auto log = ReadInstallLogLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], folder + L"\\uninstall.dat");
    EXPECT_EQ(log[1], L"create file succeed");
    DeleteFileW(link.c_str());
}

TEST_F(EarlierInstallation, ASecondInstallationClearsTheFirst) {
    const std::wstring folder = FreshFolder(L"second", false);
    ASSERT_EQ(Install(folder), 2);
    ASSERT_EQ(ReadFileBytes(folder + L"\\uninstall.dat").size(), 832u);

    // What the first installation and the product left behind.
    SetMarker(UninstallKey(kCheHe));
    ASSERT_TRUE(SetMachineString(UninstallKey(kCheHe + L"_is1"), L"Inno Setup: App Path", folder));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\notice.txt", "cached"));
    ASSERT_TRUE(CreateParentDirectories((folder + L"\\log\\old\\x").c_str()));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\log\\old\\kavrin.log", "log"));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\config\\user.ini", "settings"));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\kept.txt", "not in the delete list"));
    const std::wstring link = Desktop() + L"\\" + kCheHe + L".lnk";
    ASSERT_TRUE(WriteFileBytes(link, "first installation's link"));

    EXPECT_EQ(Install(folder, L"0 1"), 2);

    // Deleted, then written afresh by the registration.
    EXPECT_TRUE(MachineKeyExists(UninstallKey(kCheHe)));
    EXPECT_FALSE(HasMarker(UninstallKey(kCheHe)));
    EXPECT_FALSE(MachineKeyExists(UninstallKey(kCheHe + L"_is1")));
    EXPECT_FALSE(FileExists(folder + L"\\notice.txt"));
    EXPECT_FALSE(FolderExists(folder + L"\\log"));
    EXPECT_FALSE(FileExists(folder + L"\\config\\user.ini"));
    EXPECT_TRUE(FileExists(folder + L"\\config\\net.cfg"));  // extracted again after the list ran
    EXPECT_EQ(ReadFileBytes(folder + L"\\kept.txt"), "not in the delete list");
    EXPECT_EQ(ReadFileBytes(folder + L"\\uninstall.dat").size(), 832u);
    // The shortcut trio removed the recorded desktop link and made a new one.
    EXPECT_EQ(ReadFileBytes(link).substr(0, 4), std::string("L\0\0\0", 4));
    // The delete list removed the old record before the record step.
    const auto log = ReadInstallLogLines();
    ASSERT_GE(log.size(), 1u);
    EXPECT_EQ(log[0], folder + L"\\uninstall.dat");
}

TEST_F(EarlierInstallation, AnInnoSetupLogWinsAndNamesItsOwnKeyAndLink) {
    const std::wstring folder = FreshFolder(L"inno");
    ASSERT_TRUE(WriteFileBytes(folder + L"\\unins000.dat", InnoSetupLog(kInnoId)));
    ASSERT_TRUE(WriteFileBytes(folder + L"\\uninstall.dat", Record(kCheHe + L".lnk", kCheHe)));
    SetMarker(UninstallKey(kCheHe));
    // As that installation registered itself in this folder.
    ASSERT_TRUE(SetMachineString(UninstallKey(kInnoId), L"InstallLocation", folder + L"\\"));
    ASSERT_TRUE(SetMachineString(UninstallKey(kInnoId + L"_is1"), L"Inno Setup: App Path", folder));
    const std::wstring innoLink = Desktop() + L"\\" + kInnoId + L".lnk";
    const std::wstring idText = Desktop() + L"\\Inno Setup Uninstall Log (u)";
    const std::wstring ownLink = Desktop() + L"\\" + kCheHe + L".lnk";
    ASSERT_TRUE(CreateShellLink((folder + L"\\inno.exe").c_str(), innoLink.c_str(), nullptr));
    ASSERT_TRUE(WriteFileBytes(idText, "must stay"));
    ASSERT_TRUE(WriteFileBytes(ownLink, "own link"));

    EXPECT_EQ(Install(folder, L"0 1"), 2);

    EXPECT_FALSE(MachineKeyExists(UninstallKey(kInnoId)));
    EXPECT_FALSE(MachineKeyExists(UninstallKey(kInnoId + L"_is1")));
    EXPECT_TRUE(HasMarker(UninstallKey(kCheHe)));  // uninstall.dat was not the record read
    EXPECT_FALSE(FileExists(innoLink));
    EXPECT_EQ(ReadFileBytes(idText), "must stay");  // the first block of an Inno Setup log names no link
    EXPECT_TRUE(FileExists(folder + L"\\unins000.dat"));
    DeleteFileW(idText.c_str());
    DeleteFileW(ownLink.c_str());
}

// The record is data of whoever could write the folder: an Inno Setup log
// naming another product makes the installation delete that product's
// Uninstall keys and desktop link only when they belong to this folder (the
// keys by "InstallLocation" or "Inno Setup: App Path", the link by the
// program it starts).
TEST_F(EarlierInstallation, ARecordReachesOnlyTheRegistrationAndLinkOfThisFolder) {
    const std::wstring folder = L"C:\\kavrin-tests\\kv2";
    const std::wstring elsewhere = FreshFolder(L"VictimApp");
    const std::wstring link = Desktop() + L"\\" + kVictim + L".lnk";
    struct Case {
        const char* label;
        std::wstring location, appPath, target;  // the plain key's, the "_is1" key's, the link's
        bool removed;
    } cases[] = {
        {"another product's", elsewhere, elsewhere, elsewhere + L"\\victim.exe", false},
        {"a folder whose name begins alike", folder + L"x", folder + L"x", folder + L"x\\victim.exe", false},
        {"a folder below; a target out of it through dots", folder + L"\\sub", folder + L"\\sub",
         folder + L"\\..\\VictimApp\\victim.exe", false},
        {"this folder, as Inno Setup writes it", folder + L"\\", L"C:\\KAVRIN-TESTS\\KV2", folder + L"\\victim.exe",
         true},
    };
    for (const Case& c : cases) {
        FreshFolder(L"kv2");
        ASSERT_TRUE(WriteFileBytes(folder + L"\\unins000.dat", InnoSetupLog(kVictim)));
        ASSERT_TRUE(SetMachineString(UninstallKey(kVictim), L"InstallLocation", c.location));
        ASSERT_TRUE(SetMachineString(UninstallKey(kVictim + L"_is1"), L"Inno Setup: App Path", c.appPath));
        ASSERT_TRUE(CreateParentDirectories(c.target.c_str()));
        ASSERT_TRUE(WriteFileBytes(c.target, "victim"));
        ASSERT_TRUE(CreateShellLink(c.target.c_str(), link.c_str(), nullptr));

        EXPECT_EQ(Install(folder, L"0 1"), 2) << c.label;

        EXPECT_EQ(MachineKeyExists(UninstallKey(kVictim)), !c.removed) << c.label;
        EXPECT_EQ(MachineKeyExists(UninstallKey(kVictim + L"_is1")), !c.removed) << c.label;
        EXPECT_EQ(FileExists(link), !c.removed) << c.label;
        DeleteFileW(link.c_str());
    }
    RemoveTree(folder + L"x");
}

// Each forged name, joined to the all-users desktop as the clean-up joins it,
// names an existing victim: a link ("*.lnk", which the clean-up would delete)
// outside the desktop, or someone's file on it that is no link. The links
// start the program of the very folder being installed, which the check of
// a link's target lets through: only the check of the name's form (a plain
// file name, ending in ".lnk") stands between the name and its victim.
TEST_F(EarlierInstallation, AForgedRecordReachesNothingOutsideItsPlaces) {
    FreshFolder(L"victims");
    const std::wstring victim = L"C:\\kavrin-tests\\victims\\victim.lnk";
    const std::wstring absoluteVictim = L"C:\\kavrin-tests\\victims\\absolute.lnk";
    const std::wstring nestedLink = Desktop() + L"\\victim\\sub.lnk";
    // A plain name that is no link: someone's file on the all-users desktop.
    const std::wstring desktopFile = Desktop() + L"\\someone's notes.txt";
    const std::wstring victims[] = {victim, absoluteVictim, nestedLink, desktopFile};
    ASSERT_TRUE(CreateParentDirectories(nestedLink.c_str()));
    ASSERT_TRUE(CreateMachineKey(UninstallKey(L"victim\\sub")));

    // unins000.dat survives the delete list, so the shortcut trio reads it too.
    // The display name is used with ".lnk" appended.
    struct Forged {
        std::wstring linkName, displayName;
    } forged[] = {
        {L"..\\..\\..\\kavrin-tests\\victims\\victim.lnk", L"victim\\sub"},
        {L"C:\\..\\..\\..\\..\\kavrin-tests\\victims\\absolute.lnk", L"..\\..\\..\\kavrin-tests\\victims\\victim"},
        {L"../../../kavrin-tests/victims/victim.lnk", L"C:\\..\\..\\..\\..\\kavrin-tests\\victims\\absolute"},
        {L"someone's notes.txt", L"victim\\sub"},
    };
    const std::wstring program = L"C:\\kavrin-tests\\forged\\kavrin.exe";
    for (const Forged& f : forged) {
        const std::string row = WideTo936(f.linkName + L" | " + f.displayName);
        std::vector<std::string> kept;
        for (const std::wstring& path : victims) {
            if (path.ends_with(L".lnk")) {
                ASSERT_TRUE(CreateShellLink(program.c_str(), path.c_str(), nullptr)) << WideTo936(path);
            } else {
                ASSERT_TRUE(WriteFileBytes(path, "keep"));
            }
            kept.push_back(ReadFileBytes(path));
        }
        // Each name aims at a victim: the check is what must stop it.
        ASSERT_TRUE(FileExists(Desktop() + L"\\" + f.linkName)) << row;
        ASSERT_TRUE(FileExists(Desktop() + L"\\" + f.displayName + L".lnk")) << row;

        const std::wstring folder = FreshFolder(L"forged");
        ASSERT_EQ(folder + L"\\kavrin.exe", program);
        ASSERT_TRUE(WriteFileBytes(folder + L"\\unins000.dat", Record(f.linkName, f.displayName)));
        EXPECT_EQ(Install(folder, L"0 1"), 2);
        EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));

        for (size_t i = 0; i < std::size(victims); ++i)
            EXPECT_TRUE(ReadFileBytes(victims[i]) == kept[i])
                << "changed or deleted: " << WideTo936(victims[i]) << " by " << row;
        EXPECT_TRUE(MachineKeyExists(UninstallKey(L"victim\\sub"))) << row;
    }
    RemoveTree(Desktop() + L"\\victim");
    DeleteFileW(desktopFile.c_str());
}

TEST_F(EarlierInstallation, ARecordThatCannotBeCreatedDoesNotStopTheInstallation) {
    const std::wstring folder = FreshFolder(L"no-record");
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\uninstall.dat").c_str(), nullptr));

    EXPECT_EQ(Install(folder), 2);

    const auto log = ReadInstallLogLines();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], folder + L"\\uninstall.dat");
    EXPECT_EQ(log[1], L"open failed");
    EXPECT_EQ(log[2].rfind(L"error code   ", 0), 0u);
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));
    std::wstring last = From936(Manifest.PayloadList.entries[Manifest.PayloadList.count - 1]);
    for (wchar_t& c : last) c = c == L'/' ? L'\\' : c;
    EXPECT_TRUE(FileExists(folder + L"\\" + last)) << last;
}

}  // namespace
