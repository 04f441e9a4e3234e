// The offer steps after the installation, in-process against the real file
// system and processes.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/install_manifest.h"
#include "engine/install_run.h"
#include "engine/post_install.h"
#include "tests/win/saved_manifest.h"
#include "tests/win/win_test_support.h"

namespace {

TEST_F(Saved, OnlyOffersThisRunWroteRunAndNothingRunsWithoutOffers) {
    const std::wstring folder = FreshFolder(L"offers dir");
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\extra tool").c_str(), nullptr));
    ASSERT_TRUE(CopyFileW((SamplesFolder() + L"\\NetMender.exe").c_str(),
                          (folder + L"\\extra tool\\NetMender.exe").c_str(), FALSE));
    SetInstallDir(folder);
    const std::wstring journal = StartJournal(L"offers");
    const auto before = TemporaryFiles(L"Col");

    InstallRun run = DefaultInstallRun();
    RunOfferSteps(installDir_, run);  // the shipped build: no offers
    EXPECT_TRUE(ReadJournal(journal).empty());

    // A program in the install folder that this run did not write from its
    // payload is never started, whoever put it there (an accepted offer that
    // the run wrote is started quoted with its arguments: product_variant_test).
    run.offerSelected[0] = 1;
    std::strcpy(OfferText.OfferRunPath[0], "extra tool\\NetMender.exe --sleep-ms=10 two words");
    run.offerSelected[1] = 1;
    std::strcpy(OfferText.OfferRunPath[1], "no such tool.exe");
    RunOfferSteps(installDir_, run);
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
    RunOfferSteps(installDir_, run);
    const auto after = TemporaryFiles(L"Col");
    EXPECT_EQ(after.size(), before.size() + 2);  // one report per declined offer shown
}

}  // namespace
