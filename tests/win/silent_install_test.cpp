// The built installer, run end to end in its silent forms: what it leaves on
// disk and which programs it starts.
#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "engine/install_manifest.h"
#include "tests/win/win_test_support.h"

namespace {

constexpr DWORD kInstallTimeoutMs = 120000;

// The payload resources of the built installer, read as data.
class InstallerResources {
public:
    InstallerResources()
        : module_(LoadLibraryExW(InstallerPath().c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
    ~InstallerResources() {
        if (module_ != nullptr) FreeLibrary(module_);
    }
    bool loaded() const { return module_ != nullptr; }
    // The embedded reporting tool, "EXE" 3001.
    std::string Reporter() const { return ResourceBytes(module_, 3001, L"EXE"); }
    // Payload entry `index`; `found` tells whether it has a resource.
    std::string Payload(int index, bool& found) const {
        return ResourceBytes(module_, static_cast<WORD>(kPayloadFirstId + index), L"IKV", &found);
    }

private:
    HMODULE module_;
};

// Every payload entry is in `folder`, byte for byte the installer's resource;
// entries without a resource are empty files. Returns the number of entries
// without a resource.
int ExpectCompletePayload(const std::wstring& folder) {
    InstallerResources resources;
    EXPECT_TRUE(resources.loaded());
    int withoutContent = 0;
    for (int i = 0; i < Manifest.PayloadList.count; ++i) {
        std::wstring relative = From936(Manifest.PayloadList.entries[i]);
        for (wchar_t& c : relative) c = c == L'/' ? L'\\' : c;
        const std::wstring path = folder + L"\\" + relative;
        bool found = false;
        const std::string expected = resources.Payload(i, found);
        withoutContent += found ? 0 : 1;
        EXPECT_TRUE(FileExists(path)) << "payload entry " << i;
        EXPECT_TRUE(ReadFileBytes(path) == expected) << "payload entry " << i << " differs";
    }
    return withoutContent;
}

int ArgumentCount(const std::wstring& commandLine) {
    int count = 0;
    LocalFree(CommandLineToArgvW(commandLine.c_str(), &count));
    return count;
}

class SilentInstall : public ::testing::Test {
protected:
    // Runs the installer with `arguments` from `workingFolder` and waits.
    int Install(const std::wstring& arguments, const std::wstring& workingFolder) {
        const int code = RunProgram(Quoted(InstallerPath()) + L" " + arguments, workingFolder, kInstallTimeoutMs);
        // The log tells which step the installer had reached.
        if (code == -1)
            ADD_FAILURE() << "no end within the limit; install log:\n" << ReadFileBytes(L"C:\\windows\\install.log");
        return code;
    }
    void TearDown() override { CloseSampleProduct(0); }
};

TEST_F(SilentInstall, FourArgumentsInstallTheWholePayloadAndStartTheProduct) {
    const std::wstring journal = StartJournal(L"four");
    const std::wstring folder = FreshFolder(L"four args\\kavrin dir", false);
    const std::wstring cwd = FreshFolder(L"four-cwd");
    for (const std::wstring& copy : TemporaryFiles(L"Ver")) DeleteFileW(copy.c_str());

    EXPECT_EQ(Install(L"/s anything " + Quoted(folder), cwd), 2);

    // The start event went out through a copy of the embedded reporting tool.
    const auto copies = TemporaryFiles(L"Ver");
    ASSERT_EQ(copies.size(), 1u);
    const std::string reporter = InstallerResources().Reporter();
    EXPECT_GT(reporter.size(), 4096u);
    EXPECT_TRUE(ReadFileBytes(*copies.begin()) == reporter);

    ASSERT_EQ(Manifest.PayloadList.count, 159);  // the shipped product's own count, see shipped_manifest_test
    EXPECT_EQ(ExpectCompletePayload(folder), 2);
    EXPECT_EQ(ReadFileBytes(folder + L"\\kavrin.exe"), ReadFileBytes(SamplesFolder() + L"\\kavrin.exe"));
    EXPECT_EQ(ReadFileBytes(folder + L"\\qz.dll"), ReadFileBytes(SamplesFolder() + L"\\qz.dll"));

    // The product is started with no arguments, in the installer's folder.
    ASSERT_TRUE(CloseSampleProduct(10000));
    const auto started = StartedPrograms(journal, L"kavrin.exe");
    ASSERT_GE(started.size(), 1u);
    EXPECT_EQ(ArgumentCount(started[0].commandLine), 1) << started[0].commandLine;
    EXPECT_NE(started[0].commandLine.find(folder + L"\\kavrin.exe"), std::wstring::npos) << started[0].commandLine;
    EXPECT_EQ(started[0].workingFolder, cwd);
}

TEST_F(SilentInstall, TheLaunchAndShortcutArgumentsDecide) {
    struct Case {
        const wchar_t* name;
        const wchar_t* arguments;  // after the folder
        const wchar_t* switchText;
        bool started;
    } cases[] = {
        {L"five-0", L"0", L"/s", false},
        {L"five-1", L"1", L"/s", true},
        {L"five-text", L"yes", L"/s", false},
        {L"six-1-0", L"1 0", L"/verysilent", true},
        {L"six-0-1", L"0 1", L"/VERYSILENT", false},
    };
    for (const Case& c : cases) {
        const std::wstring journal = StartJournal(c.name);
        const std::wstring folder = FreshFolder(c.name, false);
        const ProductPrograms before = SnapshotProductPrograms();
        EXPECT_EQ(Install(std::wstring(c.switchText) + L" any " + Quoted(folder) + L" " + c.arguments, L""), 2);
        EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe")) << c.name;
        if (c.started) {
            EXPECT_TRUE(CloseSampleProduct(10000)) << c.name;
            EXPECT_EQ(StartedPrograms(journal, L"kavrin.exe").size(), 1u) << c.name;
        } else {
            // A product started is running or has journalled by the exit.
            EXPECT_TRUE(ProductProgramsStartedSince(before, journal, L"kavrin.exe").empty()) << c.name;
        }
    }
}

TEST_F(SilentInstall, TheSwitchAloneInstallsIntoTheDefaultFolder) {
    // Wine sets ProgramFiles for every process by its bitness, so the
    // installer sees the value this test program sees.
    wchar_t programFiles[MAX_PATH];
    ASSERT_GT(GetEnvironmentVariableW(L"PROGRAMFILES", programFiles, MAX_PATH), 0u);
    const std::wstring folder = std::wstring(programFiles) + L"\\kavrin";
    RemoveTree(folder);
    StartJournal(L"switch-only");

    EXPECT_EQ(Install(L"/S", L""), 2);

    EXPECT_EQ(ExpectCompletePayload(folder), 2);
    EXPECT_TRUE(CloseSampleProduct(10000));
}

TEST_F(SilentInstall, ACharacterOutsideCodePage936BecomesABlank) {
    FreshFolder(L"thai", false);
    const std::wstring asked = L"C:\\kavrin-tests\\thai\\a\u0E01b";
    const std::wstring installed = L"C:\\kavrin-tests\\thai\\a b";
    StartJournal(L"thai");
    EXPECT_EQ(Install(L"/s x " + Quoted(asked) + L" 0", L""), 2);
    EXPECT_TRUE(FileExists(installed + L"\\kavrin.exe"));
    EXPECT_TRUE(FileExists(installed + L"\\Uninstall.exe"));
}

TEST_F(SilentInstall, AFolderThatDoesNotFitInstallsNothing) {
    FreshFolder(L"long", false);
    // 300 bytes in code page 936: over the 259 the install folder can hold.
    const std::wstring tooLong = L"C:\\kavrin-tests\\long\\" + std::wstring(279, L'x');
    const std::wstring journal = StartJournal(L"long");
    const ProductPrograms before = SnapshotProductPrograms();
    EXPECT_EQ(Install(L"/s x " + Quoted(tooLong), L""), kExitFolderRefused);
    EXPECT_FALSE(FolderExists(L"C:\\kavrin-tests\\long"));
    EXPECT_TRUE(ProductProgramsStartedSince(before, journal).empty());
    // A folder without a switch opens the wizard: wizard_test.cpp.
}

}  // namespace
