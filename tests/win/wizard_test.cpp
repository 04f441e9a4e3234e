// The real installer's wizard, driven from this process under Wine: the
// express install to the started product, cancelling, a second wizard, a
// running product, the notices of the express install's checks, and the GDI
// objects of many repaints and dialogs.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win_handles.h"
#include "skin/progress_animation.h"
#include "tests/win/install_inspection.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"
#include "wizard/wizard_texts.h"

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kProductKey[] = L"SOFTWARE\\tovel\\kavrin";
// The shipped manifest's texts that name the product.
const wchar_t kShippedAlreadyRunning[] = L"澈禾安装程序已经在运行\n只能运行一个";
const wchar_t kShippedCloseRunning[] = L"安装程序检测到澈禾正在运行\n是否关闭程序继续安装？";

// The dialog sizes: the welcome page, the cancel confirmation and the
// message dialog, the finish panel.
constexpr int kDialogWidth = 300, kDialogHeight = 150;
constexpr int kFinishWidth = 306, kFinishHeight = 93;

// The welcome page of a freshly started wizard, with the install folder taken
// from the planted earlier location.
class WizardTest : public ::testing::Test {
protected:
    HWND StartWizard(const std::wstring& folder) {
        PlantInstallLocation(folder);
        installer_ = std::make_unique<RunningInstaller>();
        EXPECT_TRUE(installer_->started()) << "CreateProcessW error " << installer_->startError();
        const HWND page = WaitForMarkedWindow(installer_->id(), kMainWindowMark, kStartMs);
        EXPECT_NE(page, nullptr) << "no welcome page";
        if (page != nullptr) {
            EXPECT_TRUE(WaitForFadedIn(page, kDialogMs));
        }
        return page;
    }
    // Cancels the wizard through the close button and its confirmation.
    void CancelWizard(HWND page) {
        Click(page, 2002);
        const HWND confirmation = WaitForWindowOfSize(installer_->id(), kDialogWidth, kDialogHeight, kDialogMs);
        ASSERT_NE(confirmation, nullptr);
        Click(confirmation, 2);
        EXPECT_EQ(installer_->WaitForExit(kEndMs), 0);
    }
    void TearDown() override {
        installer_.reset();
        DeleteMachineKey(ProductUninstallKey());
    }
    std::unique_ptr<RunningInstaller> installer_;
};

TEST_F(WizardTest, ExpressInstallByMouseRunsToTheStartedProduct) {
    const std::wstring folder = FreshFolder(L"wizard-express", false);
    const std::wstring journal = StartJournal(L"wizard-express");
    DeleteMachineKey(kProductKey);
    RegKey run;  // a start-up entry left by an earlier test goes first
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, run.receive()) ==
        ERROR_SUCCESS) {
        RegDeleteValueW(run.get(), L"kavrin");
    }

    const HWND page = StartWizard(folder);
    ASSERT_NE(page, nullptr);
    ProgressSubscriber subscriber;
    subscriber.SubscribeTo(page);
    subscriber.SubscribeTo(page);  // stored once

    const HWND express = FindControl(page, L"CPngButton", L"PngButton");
    ASSERT_NE(express, nullptr);
    MouseClick(express);

    // Watch the finish panel until the product has started: the panel shows,
    // hides, and only then is the product started.
    bool finishShown = false, finishVisibleAtProductStart = true;
    const bool productStarted = PumpUntil(
        [&] {
            const bool visible = FindWindowOfSize(installer_->id(), kFinishWidth, kFinishHeight);
            finishShown = finishShown || visible;
            if (StartedPrograms(journal, L"kavrin.exe").empty()) return false;
            finishVisibleAtProductStart = visible;
            return true;
        },
        kInstallMs);
    EXPECT_TRUE(productStarted);
    EXPECT_TRUE(finishShown);
    EXPECT_FALSE(finishVisibleAtProductStart);
    EXPECT_EQ(installer_->WaitForExit(kEndMs), 0);
    // What it posted before it ended is in this thread's queue.
    PumpMessages(0);

    // Payload and registration in the planted folder, no start-up entry.
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));
    EXPECT_TRUE(FileExists(folder + L"\\uninstall.dat"));
    EXPECT_EQ(ReadMachineValue(kProductKey, L"path").Units().substr(0, folder.size()), folder);
    EXPECT_FALSE(ReadMachineValue(kRunKey, L"kavrin").found) << "the express install registers no start-up entry";

    EXPECT_EQ(StartedPrograms(journal, L"kavrin.exe").size(), 1u);
    CloseSampleProduct(5000);

    // Stored once although subscribed twice: exactly what one subscriber
    // gets, 0 when the page opens, the percentage of every tick (the hold at
    // 94 % sends nothing), 100 at the end of progress. Which ticks those are
    // depends on the tick the installation finished on: before the hold, or
    // during it, where the head's frame keeps turning and decides how the
    // bar runs out. A loaded machine installs for longer than the 8.5 s to
    // the hold, so the values must be those of one finishing tick, up to
    // well past the hold's every frame.
    const auto valuesFinishingAt = [](int finishTick) {
        std::vector<int> values = {0};
        ProgressAnimation animation;
        std::atomic<bool> finished{false};
        for (int tick = 1;; ++tick) {
            if (tick >= finishTick) finished = true;
            const ProgressTickResult result = ProgressTick(animation, finished);
            if (result.showPercent) values.push_back(result.percent);
            if (result.ended) break;
        }
        values.push_back(100);
        return values;
    };
    // What a reader can check without the animation's code. Each tick shows
    // step / 3, and the step climbs one a tick but for step 8 shown twice and
    // 11 skipped (the host's table), so after the 0 of the page's opening the
    // values start as below; they never fall, every percentage up to the
    // hold's 94 shows, none below 100 more than four times (three steps a
    // percentage, one repeated: a second subscription would double them), and
    // the last is 100.
    const std::vector<int> literalPrefix = {0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4, 4, 4, 5};
    const std::vector<int>& values = subscriber.values;
    ASSERT_GE(values.size(), literalPrefix.size());
    EXPECT_EQ(std::vector<int>(values.begin(), values.begin() + literalPrefix.size()), literalPrefix);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(values.back(), 100);
    std::map<int, int> shown;
    for (int value : values) ++shown[value];
    for (int percent = 0; percent <= 94; ++percent) EXPECT_GE(shown[percent], 1) << percent << " % never shown";
    for (const auto& [percent, times] : shown) {
        if (percent < 100) {
            EXPECT_LE(times, 4) << percent << " % shown " << times << " times";
        }
    }

    bool matched = false;
    for (int finishTick = 0; finishTick <= kLastStep + 100 && !matched; ++finishTick) {
        matched = subscriber.values == valuesFinishingAt(finishTick);
    }
    EXPECT_TRUE(matched) << ::testing::PrintToString(subscriber.values) << "\nis no finishing tick's sequence, e.g. "
                         << ::testing::PrintToString(valuesFinishingAt(0));
    RemoveTree(folder);
}

TEST_F(WizardTest, CancelDeclinedKeepsThePageAndConfirmedEndsWithNothingInstalled) {
    const std::wstring folder = FreshFolder(L"wizard-cancel", false);
    const HWND page = StartWizard(folder);
    ASSERT_NE(page, nullptr);
    ProgressSubscriber subscriber;
    subscriber.SubscribeTo(page);
    RECT before = {};
    GetWindowRect(page, &before);

    // A close request asks; Escape, Enter and close requests leave the
    // confirmation open; "continue" closes it and nothing else changes.
    PostMessageW(page, WM_CLOSE, 0, 0);
    HWND confirmation = WaitForWindowOfSize(installer_->id(), kDialogWidth, kDialogHeight, kDialogMs);
    ASSERT_NE(confirmation, nullptr);
    PostMessageW(confirmation, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(confirmation, WM_KEYDOWN, VK_RETURN, 0);
    PostMessageW(confirmation, WM_CLOSE, 0, 0);
    PostMessageW(confirmation, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(RoundTrip(confirmation, kDialogMs));
    EXPECT_TRUE(IsWindow(confirmation) && IsWindowVisible(confirmation));
    Click(confirmation, 1);
    EXPECT_TRUE(WaitForGone(confirmation, kDialogMs));
    EXPECT_TRUE(WaitForPageAtRest(page, kDialogMs));
    RECT after = {};
    GetWindowRect(page, &after);
    EXPECT_TRUE(installer_->Running());
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(subscriber.values.empty());

    // The close button asks again; "cancel" ends the process with 0.
    Click(page, 2002);
    confirmation = WaitForWindowOfSize(installer_->id(), kDialogWidth, kDialogHeight, kDialogMs);
    ASSERT_NE(confirmation, nullptr);
    Click(confirmation, 2);
    EXPECT_EQ(installer_->WaitForExit(kEndMs), 0);
    PumpMessages(0);  // what it posted before it ended
    EXPECT_EQ(subscriber.values, std::vector<int>{-100});
    EXPECT_FALSE(FolderExists(folder));
}

TEST_F(WizardTest, SecondWizardIsRefusedWhileASilentRunProceeds) {
    const std::wstring folder = FreshFolder(L"wizard-first", false);
    const HWND page = StartWizard(folder);
    ASSERT_NE(page, nullptr);

    RunningInstaller second;
    ASSERT_TRUE(second.started());
    const HWND notice = WaitForMarkedWindow(second.id(), kDialogMark, kStartMs);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(MessageDialogText(notice), kShippedAlreadyRunning);
    EXPECT_EQ(WaitForMarkedWindow(second.id(), kMainWindowMark, 500), nullptr);
    Click(notice, 1);
    EXPECT_EQ(second.WaitForExit(kEndMs), 2);
    EXPECT_TRUE(installer_->Running());
    EXPECT_TRUE(IsWindowVisible(page));

    const std::wstring silentFolder = FreshFolder(L"wizard-beside-silent", false);
    EXPECT_EQ(
        RunProgram(Quoted(InstallerPath()) + L" /S x " + Quoted(silentFolder) + L" 0 0", ThisFolder(), kInstallMs), 2);
    EXPECT_TRUE(FileExists(silentFolder + L"\\kavrin.exe"));
    EXPECT_TRUE(installer_->Running());
    CancelWizard(page);
    RemoveTree(silentFolder);
}

TEST_F(WizardTest, AFolderWithoutASwitchOpensTheWizardAndInstallsNothing) {
    const std::wstring argument = FreshFolder(L"wizard-argument", false);
    PlantInstallLocation(FreshFolder(L"wizard-planted", false));
    installer_ = std::make_unique<RunningInstaller>(Quoted(argument));
    const HWND page = WaitForMarkedWindow(installer_->id(), kMainWindowMark, kStartMs);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(WaitForFadedIn(page, kDialogMs));
    EXPECT_TRUE(IsWindowVisible(page));
    CancelWizard(page);
    EXPECT_FALSE(FolderExists(argument));
}

TEST_F(WizardTest, ComesBackAtAPositionLeftOfAndAboveThePrimaryScreen) {
    const HWND page = StartWizard(FreshFolder(L"wizard-position", false));
    ASSERT_NE(page, nullptr);
    // What the options page posts when its back button is pressed: the page
    // at x = -300, y = -40 (a monitor left of and above the primary one),
    // x in the high and y in the low 16 bits of lParam.
    const LPARAM packed = static_cast<LPARAM>(static_cast<int32_t>((uint32_t(uint16_t(-300)) << 16) | uint16_t(-40)));
    PostMessageW(page, WM_SHOWWINDOW, 50000, packed);
    RECT rect = {};
    EXPECT_TRUE(PumpUntil(
        [&] {
            GetWindowRect(page, &rect);
            return rect.left == -300;
        },
        kDialogMs));
    EXPECT_EQ(rect.left, -300);
    EXPECT_EQ(rect.top, -40);
    EXPECT_EQ(rect.right - rect.left, kPageWidth);
    EXPECT_EQ(rect.bottom - rect.top, kPageHeight);
    EXPECT_TRUE(IsWindowVisible(page));
    PostMessageW(page, WM_SHOWWINDOW, 50000, static_cast<LPARAM>((100 << 16) | 60));
    EXPECT_TRUE(PumpUntil(
        [&] {
            GetWindowRect(page, &rect);
            return rect.left == 100 && rect.top == 60;
        },
        kDialogMs));
    CancelWizard(page);
}

struct RunningProductCase {
    const char* name;
    int answer;  // the button pressed: 1 close the product, 2 keep it
};

class RunningProductTest : public WizardTest, public ::testing::WithParamInterface<RunningProductCase> {};

TEST_P(RunningProductTest, AsksBeforeTheWelcomePage) {
    const RunningProductCase& c = GetParam();
    const std::wstring journal = StartJournal(std::wstring(L"wizard-product-") + (c.answer == 1 ? L"close" : L"keep"));
    RunningInstaller product(L"", SamplesFolder() + L"\\kavrin.exe");
    ASSERT_TRUE(product.started());
    const HWND productWindow = WaitForMarkedWindow(product.id(), L"{625922BE-A44B-40a8-B944-805C674807A5}", kStartMs);
    ASSERT_NE(productWindow, nullptr);

    PlantInstallLocation(FreshFolder(L"wizard-product", false));
    installer_ = std::make_unique<RunningInstaller>();
    const HWND question = WaitForMarkedWindow(installer_->id(), kDialogMark, kStartMs);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(MessageDialogText(question), kShippedCloseRunning);
    Click(question, c.answer);

    std::vector<std::wstring> closeRequests;
    auto readCloseRequests = [&] {
        closeRequests.clear();
        for (const JournalEntry& entry : ReadJournal(journal)) {
            if (entry.commandLine.find(L"WM_CLOSE") != std::wstring::npos) closeRequests.push_back(entry.commandLine);
        }
    };
    if (c.answer == 2) {
        EXPECT_EQ(installer_->WaitForExit(kEndMs), 0);
        // A close request the installer posted before it ended comes before
        // this mark in the product's queue, so it is journalled by then.
        EXPECT_TRUE(JournalRoundTrip(productWindow, journal, 1, kStartMs));
        EXPECT_TRUE(product.Running());
        readCloseRequests();
        EXPECT_TRUE(closeRequests.empty());
        CloseSampleProduct(5000);
        return;
    }
    const HWND page = WaitForMarkedWindow(installer_->id(), kMainWindowMark, kStartMs);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(product.WaitForExit(10000), 0);
    readCloseRequests();
    std::sort(closeRequests.begin(), closeRequests.end());
    EXPECT_EQ(closeRequests, (std::vector<std::wstring>{L"WM_CLOSE wParam=1", L"child WM_CLOSE wParam=1"}));
    EXPECT_TRUE(WaitForFadedIn(page, kDialogMs));
    CancelWizard(page);
}

INSTANTIATE_TEST_SUITE_P(Answers, RunningProductTest,
                         ::testing::Values(RunningProductCase{"declined", 2}, RunningProductCase{"confirmed", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardTest, ExpressInstallAsksAboutTheRunningProductBeforeTheAgreement) {
    StartJournal(L"wizard-order");
    const HWND page = StartWizard(FreshFolder(L"wizard-order", false));
    ASSERT_NE(page, nullptr);
    RunningInstaller product(L"", SamplesFolder() + L"\\kavrin.exe");
    const HWND productWindow = WaitForMarkedWindow(product.id(), L"{625922BE-A44B-40a8-B944-805C674807A5}", kStartMs);
    ASSERT_NE(productWindow, nullptr);
    const HWND agreement = FindControl(page, L"CCheckButton", L"checkButton");
    ASSERT_NE(agreement, nullptr);
    // The box handles its release before the page handles the click posted
    // after it: one thread, posted messages in order.
    PostMessageW(agreement, WM_LBUTTONUP, 0, 0);
    Click(page, 2000);
    const HWND question = WaitForMarkedWindow(installer_->id(), kDialogMark, kDialogMs);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(MessageDialogText(question), kShippedCloseRunning);
    Click(question, 1);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(question); }, kDialogMs));
    const HWND notice = WaitForMarkedWindow(installer_->id(), kDialogMark, kDialogMs);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(MessageDialogText(notice), kTextAgreementNotGiven);
    Click(notice, 1);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(notice); }, kDialogMs));
    EXPECT_EQ(product.WaitForExit(10000), 0) << "the product was asked to close";
    CancelWizard(page);
}

enum class FolderKind {
    UnderScratch,  // below C:\kavrin-tests\wizard-notice, where a file "blocker" is
    AsIs,
    OnSmallDrive,  // S:, mounted by tests/win/small_drive.sh where allowed
};

struct NoticeCase {
    const char* name;
    bool uncheckAgreement;
    FolderKind kind;
    const wchar_t* folder;
    const wchar_t* notice;
};

// The cases share one open wizard while they plant the same folder: each
// leaves the page as it found it (the agreement checked, no dialog open).
class ExpressNoticeTest : public WizardTest, public ::testing::WithParamInterface<NoticeCase> {
protected:
    static void TearDownTestSuite() {
        EXPECT_EQ(shared_.Close(kEndMs), 0);
        DeleteMachineKey(ProductUninstallKey());
    }
    // The table's wizard showing `folder`, opened anew when the open one
    // cannot serve (another folder, or not as the last case should have
    // left it).
    HWND WizardFor(const std::wstring& folder) {
        if (const HWND page = shared_.Reusable(folder, kDialogMs)) return page;
        EXPECT_EQ(shared_.Close(kEndMs), 0);
        const HWND page = StartWizard(folder);
        return shared_.Adopt(std::move(installer_), page, folder);
    }
    static SharedPage shared_;
};

SharedPage ExpressNoticeTest::shared_;

TEST_P(ExpressNoticeTest, ShowsItsNoticeAndKeepsThePage) {
    const NoticeCase& c = GetParam();
    std::wstring folder = c.folder;
    if (c.kind == FolderKind::UnderScratch) {
        const std::wstring scratch = FreshFolder(L"wizard-notice");
        ASSERT_TRUE(WriteFileBytes(scratch + L"\\blocker", "x"));
        folder = scratch + L"\\" + folder;
    } else if (c.kind == FolderKind::OnSmallDrive) {
        ULARGE_INTEGER free = {};
        if (!GetDiskFreeSpaceExW(L"S:\\", &free, nullptr, nullptr)) {
            GTEST_SKIP() << "no small drive S: in this prefix (tests/win/small_drive.sh mounts one when it may)";
        }
        ASSERT_LT(free.QuadPart, 22ull << 20);
    }
    const HWND page = WizardFor(folder);
    ASSERT_NE(page, nullptr);
    const DWORD id = shared_.installer->id();
    const HWND agreement = FindControl(page, L"CCheckButton", L"checkButton");
    ASSERT_NE(agreement, nullptr);
    // A release over the box toggles it, before the page handles the click
    // posted after it (one thread, posted messages in order).
    if (c.uncheckAgreement) PostMessageW(agreement, WM_LBUTTONUP, 0, 0);
    Click(page, 2000);
    const HWND notice = WaitForMarkedWindow(id, kDialogMark, kDialogMs);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(MessageDialogText(notice), c.notice);
    Click(notice, 1);
    EXPECT_TRUE(WaitForGone(notice, kDialogMs));
    EXPECT_TRUE(WaitForPageAtRest(page, kDialogMs));
    EXPECT_TRUE(shared_.installer->Running());
    EXPECT_TRUE(IsWindowVisible(page));
    // The page still answers its close button, and goes on when told to.
    EXPECT_TRUE(AskToCancelAndContinue(id, page, kDialogMs));
    EXPECT_FALSE(FileExists(L"C:\\uninstall.dat"));
    if (c.uncheckAgreement) PostMessageW(agreement, WM_LBUTTONUP, 0, 0);  // checked again, as it was
}

INSTANTIATE_TEST_SUITE_P(
    Checks, ExpressNoticeTest,
    ::testing::Values(
        // The agreement is checked before the folder: the first case shows
        // its notice on a folder the second refuses.
        NoticeCase{"agreement", true, FolderKind::UnderScratch, L"blocker\\sub\\kavrin", kTextAgreementNotGiven},
        NoticeCase{"folder", false, FolderKind::UnderScratch, L"blocker\\sub\\kavrin", kTextFolderMissing},
        NoticeCase{"empty", false, FolderKind::AsIs, L"", kTextFolderMissing},
        NoticeCase{"drive_root", false, FolderKind::AsIs, L"C:\\", kTextFolderMissing},
        // An earlier location that names C:\ in another form.
        NoticeCase{"dotdot_to_root", false, FolderKind::AsIs, L"C:\\kavrin-tests\\..", kTextFolderMissing},
        NoticeCase{"space", false, FolderKind::OnSmallDrive, L"S:\\kavrin", kTextNotEnoughSpace}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WizardTest, RepaintsAndDialogsLeaveTheGdiObjectCount) {
    const HWND page = StartWizard(FreshFolder(L"wizard-gdi", false));
    ASSERT_NE(page, nullptr);
    const auto count = [&] { return GetGuiResources(installer_->process(), GR_GDIOBJECTS); };
    auto cycle = [&] {
        for (int i = 0; i < 20; ++i) {
            RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        }
        for (int i = 0; i < 5; ++i) {
            Click(page, 2002);
            const HWND confirmation = WaitForWindowOfSize(installer_->id(), kDialogWidth, kDialogHeight, kDialogMs);
            ASSERT_NE(confirmation, nullptr);
            Click(confirmation, 1);
            WaitForGone(confirmation, kDialogMs);
        }
        // The repaints and the dialogs' ends handled before counting.
        RoundTrip(page, kDialogMs);
    };
    if (count() == 0) GTEST_SKIP() << "GetGuiResources counts no GDI objects under this Wine";
    cycle();  // the first round makes what is kept for the process (fonts of the system, caches)
    const DWORD before = count();
    cycle();
    cycle();
    EXPECT_EQ(count(), before);
}

}  // namespace
