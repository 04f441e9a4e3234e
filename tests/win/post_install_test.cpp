// The registry writer, offers and usage reports, in-process against the real
// registry, file system and processes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/install_dir_win.h"
#include "engine/install_log_win.h"
#include "engine/install_manifest.h"
#include "engine/install_run.h"
#include "engine/post_install.h"
#include "engine/registry_plan_win.h"
#include "engine/usage_report.h"
#include "platform/win_handles.h"
#include "tests/win/win_test_support.h"

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

std::wstring ReadString(HKEY root, REGSAM view, const std::wstring& key, const wchar_t* name) {
    wchar_t data[512] = {};
    DWORD bytes = sizeof data - sizeof(wchar_t);
    HKEY handle = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS) return L"<no key>";
    const LSTATUS read = RegQueryValueExW(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &bytes);
    RegCloseKey(handle);
    return read == ERROR_SUCCESS ? std::wstring(data) : L"<no value>";
}

class Saved : public ::testing::Test {
protected:
    void SetUp() override {
        manifest_ = Manifest;
        std::memcpy(&offers_, &Offers, sizeof offers_);
        std::memcpy(&texts_, &OfferText, sizeof texts_);
    }
    void TearDown() override {
        Manifest = manifest_;
        std::memcpy(&Offers, &offers_, sizeof offers_);
        std::memcpy(&OfferText, &texts_, sizeof texts_);
    }
    static void SetInstallDir(const std::wstring& folder) { ASSERT_TRUE(StoreDirWide(folder)); }
    static bool StoreDirWide(const std::wstring& folder) {
        const std::string narrow = WideTo936(folder);
        if (narrow.size() >= sizeof Manifest.InstallDir) return false;
        std::memset(Manifest.InstallDir, 0, sizeof Manifest.InstallDir);
        std::memcpy(Manifest.InstallDir, narrow.data(), narrow.size());
        return true;
    }
    InstallManifest manifest_;
    OfferBlock offers_;
    OfferTexts texts_;
};

TEST_F(Saved, WriteRegistryStringPicksTheRootByExactName) {
    DeleteFileW(kInstallLogPath);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\kavrin-tests\\roots", kMachineView, 0);
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\kavrin-tests\\roots");

    EXPECT_TRUE(WriteRegistryString("hkcu", L"SOFTWARE\\kavrin-tests\\roots", L"v", L"machine"));
    EXPECT_TRUE(WriteRegistryString("HKCU", L"Software\\kavrin-tests\\roots", L"v", L"user"));

    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineView, L"SOFTWARE\\kavrin-tests\\roots", L"v"), L"machine");
    EXPECT_EQ(ReadString(HKEY_CURRENT_USER, 0, L"Software\\kavrin-tests\\roots", L"v"), L"user");
    EXPECT_EQ(ReadInstallLogLines(),
              (std::vector<std::wstring>{L"value data: machine", L"len :7", L"value data: user", L"len :4"}));
}

TEST_F(Saved, AKeyThatCannotBeCreatedIsLoggedAndTheValueStillTraced) {
    DeleteFileW(kInstallLogPath);
    const std::wstring tooLong = L"SOFTWARE\\kavrin-tests\\" + std::wstring(300, L'k');  // over 255 units
    EXPECT_FALSE(WriteRegistryString("HKLM", tooLong.c_str(), L"v", L"\u6f88\u79be"));
    const auto log = ReadInstallLogLines();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].rfind(L"create key error ", 0), 0u) << log[0];
    EXPECT_NE(log[0], L"create key error 0");
    EXPECT_EQ(log[1], L"value data: \u6f88\u79be");
    EXPECT_EQ(log[2], L"len :2");
}

TEST_F(Saved, TheRunValueOnlyWhenAsked) {
    const std::wstring folder = L"C:\\kavrin-tests\\run at start";
    SetInstallDir(folder);
    HKEY run = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, nullptr, 0, KEY_WRITE | kMachineView, nullptr, &run,
                              nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(run, L"kavrin", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"sentinel"), 18);
    RegCloseKey(run);

    RegisterProduct(false);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineView, kRunKey, L"kavrin"), L"sentinel");

    RegisterProduct(true);
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineView, kRunKey, L"kavrin"), Quoted(folder + L"\\kavrin.exe"));
    EXPECT_EQ(ReadString(HKEY_LOCAL_MACHINE, kMachineView, L"SOFTWARE\\tovel\\kavrin", L"path"),
              folder + L"\\kavrin.exe");
}

TEST_F(Saved, OnlyOffersThisRunWroteRunAndNothingRunsWithoutOffers) {
    const std::wstring folder = FreshFolder(L"offers dir");
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\extra tool").c_str(), nullptr));
    ASSERT_TRUE(CopyFileW((SamplesFolder() + L"\\NetMender.exe").c_str(), (folder + L"\\extra tool\\NetMender.exe").c_str(),
                          FALSE));
    SetInstallDir(folder);
    const std::wstring journal = StartJournal(L"offers");
    const auto before = TemporaryFiles(L"Col");

    InstallRun run = DefaultInstallRun();
    RunOfferSteps(run);  // the shipped build: no offers
    EXPECT_TRUE(ReadJournal(journal).empty());

    // A program in the install folder that this run did not write from its
    // payload is never started, whoever put it there (an accepted offer that
    // the run wrote is started quoted with its arguments: product_variant_test).
    run.offerSelected[0] = 1;
    std::strcpy(OfferText.OfferRunPath[0], "extra tool\\NetMender.exe --sleep-ms=10 two words");
    run.offerSelected[1] = 1;
    std::strcpy(OfferText.OfferRunPath[1], "no such tool.exe");
    RunOfferSteps(run);
    EXPECT_TRUE(ReadJournal(journal).empty());
    EXPECT_EQ(TemporaryFiles(L"Col"), before);  // nothing was declined
}

TEST_F(Saved, ADeclinedOfferIsReportedFromAColTemporaryFile) {
    const auto before = TemporaryFiles(L"Col");
    InstallRun run = DefaultInstallRun();
    run.offerCount = 2;
    run.offerSelected[0] = 0;
    run.offerSelected[1] = 0;
    std::strcpy(OfferText.OfferDeclineEvent[0], "61730254_2016/2.40712.13005/9");
    RunOfferSteps(run);
    const auto after = TemporaryFiles(L"Col");
    EXPECT_EQ(after.size(), before.size() + 2);  // one report per declined offer shown
}

TEST_F(Saved, ANarrowCommandIsWaitedForAtMostOneSecond) {
    const std::wstring folder = FreshFolder(L"narrow");
    ASSERT_TRUE(CopyFileW((SamplesFolder() + L"\\NetMender.exe").c_str(), (folder + L"\\slow.exe").c_str(), FALSE));
    const std::string command = "\"" + WideTo936(folder) + "\\slow.exe\" --sleep-ms=8000";
    const ULONGLONG start = GetTickCount64();
    RunNarrowCommand(command.c_str());
    const ULONGLONG waited = GetTickCount64() - start;
    EXPECT_GE(waited, 950u);
    EXPECT_LT(waited, 3000u);
    RunProgram(L"taskkill /f /im slow.exe", L"", 5000);

    // 1200 bytes or more: not started at all, and named in the log by its
    // first 256 bytes (whole characters: 澈 would straddle the limit).
    const std::string command936 = "\"" + WideTo936(folder) + "\\slow.exe\" --sleep-ms=8000 ";
    const std::string tooLong = command936 + std::string(255 - command936.size(), 'x') + "\xB3\xBA" +
                                std::string(1200, 'x');
    DeleteFileW(kInstallLogPath);
    const ULONGLONG again = GetTickCount64();
    RunNarrowCommand(tooLong.c_str());
    EXPECT_LT(GetTickCount64() - again, 500u);
    const auto log = ReadInstallLogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], From936(tooLong.substr(0, 255)) + L"...   206");
}

}  // namespace
