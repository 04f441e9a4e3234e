// The facts about a running product, in this process against real processes
// and windows: marked windows, the process list, ending the marked window's
// owner (and nothing else of that name), free disk space.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "engine/running_product.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"

namespace {

constexpr DWORD kProductStartMs = 20000;  // a sample program shows its window

// A copy of a sample program under another name, in its own folder.
std::wstring SampleCopy(const wchar_t* sample, const std::wstring& folderName, const wchar_t* asName) {
    const std::wstring folder = FreshFolder(folderName);
    const std::wstring path = folder + L"\\" + asName;
    EXPECT_TRUE(CopyFileW((SamplesFolder() + L"\\" + sample).c_str(), path.c_str(), FALSE));
    return path;
}

class RunningProductFacts : public ::testing::Test {
protected:
    void SetUp() override {
        CloseSampleProduct(500);  // a product left running by another test
        journal_ = StartJournal(L"running-product");
    }
    std::wstring journal_;
};

TEST_F(RunningProductFacts, FindsTheMarkedWindowAndItsMarkedChild) {
    EXPECT_EQ(FindMarkedWindow(PRODUCT_WINDOW_MARK), nullptr);
    EXPECT_EQ(FindMarkedChildWindow(PRODUCT_WINDOW_MARK, PRODUCT_CHILD_WINDOW_MARK), nullptr);

    RunningInstaller product(L"", SamplesFolder() + L"\\kavrin.exe");
    const HWND main = WaitForMarkedWindow(product.id(), PRODUCT_WINDOW_MARK, kProductStartMs);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(FindMarkedWindow(PRODUCT_WINDOW_MARK), main);
    const HWND child = FindMarkedChildWindow(PRODUCT_WINDOW_MARK, PRODUCT_CHILD_WINDOW_MARK);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), main);
    EXPECT_TRUE(IsMarkedWindow(child, PRODUCT_CHILD_WINDOW_MARK));
    EXPECT_FALSE(IsMarkedWindow(child, PRODUCT_WINDOW_MARK));
    // The child's mark on the main window's place does not count.
    EXPECT_EQ(FindMarkedChildWindow(PRODUCT_CHILD_WINDOW_MARK, PRODUCT_CHILD_WINDOW_MARK), nullptr);
    CloseSampleProduct(5000);
}

TEST_F(RunningProductFacts, EndsOnlyTheMarkedWindowsOwnerNamedKavrinExe) {
    // A decoy called kavrin.exe elsewhere, started first so that it comes
    // first in the process list, and the product's windows in a program of
    // another name.
    RunningInstaller decoy(L"--sleep-ms=60000", SampleCopy(L"Tallyman.exe", L"decoy", L"kavrin.exe"));
    ASSERT_TRUE(decoy.started());
    ASSERT_TRUE(PumpUntil([&] { return ProcessIdByExeName(L"kavrin.exe") == decoy.id(); }, kProductStartMs));
    RunningInstaller impostor(L"", SampleCopy(L"kavrin.exe", L"impostor", L"other.exe"));
    HWND window = WaitForMarkedWindow(impostor.id(), PRODUCT_WINDOW_MARK, kProductStartMs);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(TerminateWindowOwner(window, L"kavrin.exe"));
    // Had it ended either process, it would have asked for that before it
    // returned: the impostor still answers a round trip through its queue
    // after that, and by then an end asked for the decoy shows too.
    EXPECT_TRUE(JournalRoundTrip(window, journal_, 1, kProductStartMs));
    EXPECT_TRUE(impostor.Running());
    EXPECT_TRUE(decoy.Running());
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(impostor.WaitForExit(5000), 0);

    RunningInstaller product(L"", SamplesFolder() + L"\\kavrin.exe");
    window = WaitForMarkedWindow(product.id(), PRODUCT_WINDOW_MARK, kProductStartMs);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ProcessIdByExeName(L"kavrin.exe"), decoy.id()) << "the name alone finds the decoy first";
    EXPECT_EQ(ProcessIdByExeName(L"KAVRIN.EXE"), 0u) << "letter case counts";
    EXPECT_TRUE(TerminateWindowOwner(window, L"kavrin.exe"));
    EXPECT_EQ(product.WaitForExit(5000), 0);
    EXPECT_TRUE(decoy.Running());
    EXPECT_FALSE(TerminateWindowOwner(nullptr, L"kavrin.exe"));
}

TEST(FreeDiskMegabytes, MeasuresTheDriveOfTheFirstTwoUnits) {
    ULARGE_INTEGER available = {};
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"C:\\", &available, nullptr, nullptr));
    const double expected = static_cast<double>(available.QuadPart) / 1048576.0;
    EXPECT_NEAR(FreeDiskMegabytes(L"C:\\Program Files\\kavrin"), expected, expected / 100 + 1);
    EXPECT_NEAR(FreeDiskMegabytes(L"c:"), expected, expected / 100 + 1);
    EXPECT_EQ(FreeDiskMegabytes(L""), 0.0f);
    EXPECT_EQ(FreeDiskMegabytes(L"Q:\\nowhere"), 0.0f);  // no such drive
    if (GetDiskFreeSpaceExW(L"S:\\", &available, nullptr, nullptr)) {
        // The small drive of tests/win/small_drive.sh: 8 MB.
        EXPECT_GT(FreeDiskMegabytes(L"S:\\kavrin"), 1.0f);
        EXPECT_LT(FreeDiskMegabytes(L"S:\\kavrin"), 22.0f);
    }
}

}  // namespace
