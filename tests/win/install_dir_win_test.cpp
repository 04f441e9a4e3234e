// The install-folder operations with the real environment and registry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <type_traits>

#include "engine/install_dir_win.h"
#include "engine/install_manifest.h"
#include "engine/install_worker.h"
#include "engine/registry_plan_win.h"
#include "platform/win_handles.h"
#include "tests/win/win_test_support.h"

namespace {

const std::string kDisplayName936 = "\xB3\xBA\xBA\xCC";  // 澈禾

class InstallDirTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteUninstallKey(); }
    void TearDown() override {
        SetEnvironmentVariableA("PROGRAMFILES", nullptr);
        DeleteUninstallKey();
    }
    static std::wstring KeyPath() { return std::wstring(kUninstallKeyPrefix) + From936(kDisplayName936); }
    static void DeleteUninstallKey() { RegDeleteKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), kMachineView, 0); }
    // Stores the value the way the registration step does: without terminator.
    static void RegisterLocation(const std::wstring& location) {
        RegKey key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, KeyPath().c_str(), 0, nullptr, 0, KEY_WRITE | kMachineView,
                                  nullptr, key.receive(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(
            RegSetValueExW(key.get(), L"InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                           static_cast<DWORD>(location.size() * sizeof(wchar_t))),
            ERROR_SUCCESS);
    }
    // A run's folder as its source leaves it, over what an earlier value left.
    void Configure(const char* value) {
        std::memset(dir_, 'x', sizeof dir_);
        ASSERT_TRUE(StoreDir(dir_, value));
    }
    DirBytes dir_ = {};
};

TEST_F(InstallDirTest, TheShippedFolderResolvesUnderProgramFiles) {
    ASSERT_STREQ(Manifest.InstallDir, "{PROGRAMFILES}/kavrin");
    Configure("a longer folder an earlier run left in the buffer");
    SetEnvironmentVariableA("PROGRAMFILES", "C:\\Program Files (x86)");
    ResolveInstallDir(Manifest.InstallDir, dir_);
    EXPECT_STREQ(dir_, "C:\\Program Files (x86)\\kavrin");
    EXPECT_STREQ(Manifest.InstallDir, "{PROGRAMFILES}/kavrin") << "the manifest keeps its configured form";

    SetEnvironmentVariableA("PROGRAMFILES", "D:\\");
    ResolveInstallDir("{PROGRAMFILES}/kavrin", dir_);
    EXPECT_STREQ(dir_, "D:\\kavrin");

    SetEnvironmentVariableA("PROGRAMFILES", nullptr);
    ResolveInstallDir("{PROGRAMFILES}/kavrin", dir_);
    EXPECT_STREQ(dir_, "C:\\program files\\kavrin");
}

TEST_F(InstallDirTest, ARelativeFolderFollowsTheCurrentFolder) {
    SetCurrentDirectoryW(FreshFolder(L"relative-base").c_str());
    ResolveInstallDir("apps\\kavrin", dir_);
    EXPECT_STREQ(dir_, "C:\\kavrin-tests\\relative-base\\apps\\kavrin");
}

TEST_F(InstallDirTest, PreviousLocationLookupReadsTheRegisteredFolder) {
    Configure("C:\\Program Files\\kavrin");
    EXPECT_FALSE(PreviousLocationLookup(dir_));
    EXPECT_STREQ(dir_, "C:\\Program Files\\kavrin");

    RegisterLocation(L"E:\\Tools\\kavrin");
    EXPECT_TRUE(PreviousLocationLookup(dir_));
    EXPECT_STREQ(dir_, "E:\\Tools\\kavrin");

    // A shorter value after a longer one leaves no bytes of the old one.
    RegisterLocation(L"E:\\T");
    EXPECT_TRUE(PreviousLocationLookup(dir_));
    EXPECT_STREQ(dir_, "E:\\T");
    EXPECT_EQ(dir_[5], 0);

    const std::wstring chinese = L"D:\\\u6f88\u79be\\kavrin";
    RegisterLocation(chinese);
    EXPECT_TRUE(PreviousLocationLookup(dir_));
    EXPECT_EQ(From936(dir_), chinese);
}

TEST_F(InstallDirTest, PreviousLocationLookupTakesLongValuesWholeAndRefusesTooLongOnes) {
    const std::wstring twoHundred = L"E:\\" + std::wstring(197, L'a');
    RegisterLocation(twoHundred);
    EXPECT_TRUE(PreviousLocationLookup(dir_));
    EXPECT_EQ(From936(dir_), twoHundred);

    Configure("C:\\kept");
    RegisterLocation(L"E:\\" + std::wstring(257, L'b'));  // 260 units: no room for a terminator
    EXPECT_FALSE(PreviousLocationLookup(dir_));
    EXPECT_STREQ(dir_, "C:\\kept");

    // 200 Chinese characters fit 260 UTF-16 units but not 260 bytes.
    RegisterLocation(L"E:\\" + std::wstring(200, L'\u6f88'));
    EXPECT_FALSE(PreviousLocationLookup(dir_));
    EXPECT_STREQ(dir_, "C:\\kept");
}

// The worker's two forms of the folder do not turn into each other: a step
// that reads one cannot be handed the other.
static_assert(!std::is_convertible_v<SlashInstallDir, FinalInstallDir>);
static_assert(!std::is_convertible_v<FinalInstallDir, SlashInstallDir>);
static_assert(!std::is_invocable_v<decltype(RegisterProduct), const SlashInstallDir&, bool>);
static_assert(!std::is_invocable_v<decltype(ExtractPayload), const FinalInstallDir&, HANDLE, HeldFolders::Existing>);
static_assert(std::is_invocable_v<decltype(ExtractPayload), const SlashInstallDir&, HANDLE, HeldFolders::Existing>);

TEST_F(InstallDirTest, NormalizeGivesTheWideBackslashForm) {
    Configure((std::string("D:/Games/") + kDisplayName936 + "/kavrin  ").c_str());
    WidePath wide;
    SlashInstallDir slash;
    NormalizeInstallDir(dir_, slash, wide);
    EXPECT_EQ(std::string(slash.text), "D:/Games/" + kDisplayName936 + "/kavrin/");
    EXPECT_EQ(std::wstring(wide.c_str()), L"D:\\Games\\\u6f88\u79be\\kavrin");
    FinalInstallDir final;
    FinalizeInstallDir(slash, final);
    EXPECT_EQ(std::string(final.text), "D:\\Games\\" + kDisplayName936 + "\\kavrin");
    // Each form is made from the one before and leaves it as it was.
    EXPECT_EQ(std::string(slash.text), "D:/Games/" + kDisplayName936 + "/kavrin/");
}

}  // namespace
