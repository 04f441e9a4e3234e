// The options page of the real installer's wizard, driven from this process
// under Wine: a custom install into a typed folder, the install button and
// Enter with their separator rules, the overwrite question, each refusal
// notice, the folder browser, back to the welcome page, cancel, and the
// offers of a build that has some. Then the post-install options dialog of
// the build with both switches set, answered through each of its ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/product_names.h"
#include "tests/win/install_inspection.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"
#include "wizard/options_texts.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr int kDialogWidth = 300, kDialogHeight = 150;
constexpr int kSetupWidth = 400, kSetupHeight = 300;
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kProductKey[] = L"SOFTWARE\\tovel\\kavrin";
const wchar_t kSetupMutex[] = L"syotzq_luwqx_ogufdamlb_vxgjrvbkr_dea_55yz!#1ydu";

enum : int {
    kCustomInstallId = 2003,
    kExpressInstallId = 2000,
    kCloseId = 2002,
    kPathEditId = 2006,
    kBrowseId = 2007,
    kInstallId = 2008,
    kBackId = 2011,
};

void SetText(HWND control, const std::wstring& text) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_BLOCK, 5000, &answer);
}

class OptionsPageTest : public ::testing::Test {
protected:
    // The welcome page of a fresh wizard whose folder is `welcomeFolder`,
    // then the options page opened by the custom-install button.
    HWND OpenOptionsPage(const std::wstring& welcomeFolder, const std::wstring& program = L"") {
        PlantInstallLocation(welcomeFolder);
        installer_ = std::make_unique<RunningInstaller>(L"", program);
        welcome_ = WaitForMarkedWindow(installer_->id(), kMainWindowMark, kStartMs);
        if (welcome_ == nullptr || !WaitForFadedIn(welcome_, kDialogMs)) return nullptr;
        Click(welcome_, kCustomInstallId);
        const HWND page = WaitForWindowOfSize(installer_->id(), kPageWidth, kPageHeight, kDialogMs, welcome_);
        PumpUntil([&] { return !IsWindowVisible(welcome_); }, kDialogMs);
        return page != nullptr && WaitForFadedIn(page, kDialogMs) ? page : nullptr;
    }
    // The message dialog shown now; its text, then its button `answer`.
    std::wstring Answer(int answer) { return Answer(*installer_, answer); }
    static std::wstring Answer(const RunningInstaller& installer, int answer) {
        const HWND dialog = WaitForMarkedWindow(installer.id(), kDialogMark, kDialogMs);
        if (dialog == nullptr) return L"(no message dialog)";
        const std::wstring text = MessageDialogText(dialog);
        Click(dialog, answer);
        WaitForGone(dialog, kDialogMs);
        return text;
    }
    // Type `folder` into the page and install by `trigger`: the install
    // button, or Enter in the edit box (through the dialog manager).
    void TypeAndInstall(HWND page, const std::wstring& folder, bool enter) {
        const HWND edit = GetDlgItem(page, kPathEditId);
        SetText(edit, folder);
        if (enter) {
            PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 0);
            PostMessageW(edit, WM_KEYUP, VK_RETURN, 0);
        } else {
            Click(page, kInstallId);
        }
    }
    void CancelFromPage(HWND page) {
        Click(page, kCloseId);
        const HWND confirmation = WaitForWindowOfSize(installer_->id(), kDialogWidth, kDialogHeight, kDialogMs);
        ASSERT_NE(confirmation, nullptr);
        Click(confirmation, 2);
        EXPECT_EQ(installer_->WaitForExit(kEndMs), 0);
    }
    // The installation runs to the finish page, which ends the process with
    // 0 and starts the product.
    void WaitForInstallEnd() {
        EXPECT_EQ(installer_->WaitForExit(kInstallMs), 0);
        CloseSampleProduct(10000);
    }
    void TearDown() override {
        installer_.reset();
        DeleteMachineKey(ProductUninstallKey());
    }
    std::unique_ptr<RunningInstaller> installer_;
    HWND welcome_ = nullptr;
};

TEST_F(OptionsPageTest, ShowsItsControlsWithTheWelcomeFolderAndLimitsTheEditBox) {
    const std::wstring welcomeFolder = FreshFolder(L"options-controls", false);
    const HWND page = OpenOptionsPage(welcomeFolder);
    ASSERT_NE(page, nullptr);
    const struct {
        const wchar_t* className;
        const wchar_t* name;
        int id;
        RECT rect;
    } controls[] = {
        {L"CPngButton", L"installButton", kInstallId, {350, 230, 494, 278}},
        {L"CPngButton", L"backButton", kBackId, {20, 360, 70, 384}},
        {L"CCheckButton", L"quicklaunch", 2010, {105, 215, 240, 230}},
        {L"CCheckButton", L"autorun", 2009, {105, 240, 240, 255}},
        {L"Edit", nullptr, kPathEditId, {118, 152, 412, 175}},
    };
    for (const auto& c : controls) {
        const HWND control = GetDlgItem(page, c.id);
        ASSERT_NE(control, nullptr) << c.id;
        wchar_t className[64] = {};
        GetClassNameW(control, className, 64);
        EXPECT_STREQ(className, c.className);
        if (c.name != nullptr) {
            EXPECT_EQ(TextOf(control), c.name);
        }
        RECT rect = {};
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
        EXPECT_TRUE(EqualRect(&rect, &c.rect))
            << c.id << ": " << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
    // The shipped build has no offers: no offer box.
    EXPECT_EQ(FindControl(page, L"CCheckButton", L"additialSoftware"), nullptr);
    const HWND edit = GetDlgItem(page, kPathEditId);
    EXPECT_EQ(TextOf(edit), welcomeFolder);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 99);
    CancelFromPage(page);
}

TEST_F(OptionsPageTest, CustomInstallIntoATypedFolderWithShortcutsOffAndAutorunOn) {
    const std::wstring welcomeFolder = FreshFolder(L"options-welcome", false);
    const std::wstring typed = FreshFolder(L"options-typed", false) + L"\\kavrin";
    StartJournal(L"options-typed");
    DeleteMachineKey(kProductKey);
    DeleteMachineValue(kRunKey, L"kavrin");
    DeleteFileW(DesktopLink(L"澈禾").c_str());

    const HWND page = OpenOptionsPage(welcomeFolder);
    ASSERT_NE(page, nullptr);
    const HWND shortcuts = FindControl(page, L"CCheckButton", L"quicklaunch");
    ASSERT_NE(shortcuts, nullptr);
    // A release over the box unchecks it. Posted messages come before input:
    // the page's thread handles it before the mouse click below.
    PostMessageW(shortcuts, WM_LBUTTONUP, 0, 0);
    SetText(GetDlgItem(page, kPathEditId), typed);
    MouseClick(GetDlgItem(page, kInstallId));
    WaitForInstallEnd();

    EXPECT_TRUE(FileExists(typed + L"\\kavrin.exe"));
    EXPECT_FALSE(FolderExists(welcomeFolder));
    EXPECT_EQ(ReadMachineValue(kProductKey, L"path").Units().substr(0, typed.size()), typed);
    EXPECT_TRUE(ReadMachineValue(kRunKey, L"kavrin").found) << "the autorun box was checked";
    EXPECT_FALSE(FileExists(DesktopLink(L"澈禾"))) << "the shortcut box was not";
    DeleteMachineValue(kRunKey, L"kavrin");
    RemoveTree(typed);
}

struct SeparatorCase {
    const char* name;
    bool enter;
    const wchar_t* typed;      // under C:\kavrin-tests\options-separator
    const wchar_t* installed;  // where kavrin.exe lands
};

class SeparatorTest : public OptionsPageTest, public ::testing::WithParamInterface<SeparatorCase> {};

// The final "\" goes by both triggers; a folder whose last character has the
// trail byte 0x5C (乗 is 81 5C in code page 936) and that holds a character
// with the trail byte 0x7C (億 is 83 7C) installs where it was typed: neither
// half a character cut off nor a "|" seen.
TEST_P(SeparatorTest, InstallsWhereTheTrailingSeparatorRulesSay) {
    const SeparatorCase& c = GetParam();
    const std::wstring scratch = FreshFolder(L"options-separator", false);
    const HWND page = OpenOptionsPage(FreshFolder(L"options-separator-welcome", false));
    ASSERT_NE(page, nullptr);
    TypeAndInstall(page, scratch + c.typed, c.enter);
    WaitForInstallEnd();
    EXPECT_TRUE(FileExists(scratch + c.installed + L"\\kavrin.exe"));
    EXPECT_EQ(ReadMachineValue(kProductKey, L"path").Units(), scratch + c.installed + L"\\kavrin.exe" + L'\0');
    RemoveTree(scratch);
}

INSTANTIATE_TEST_SUITE_P(Triggers, SeparatorTest,
                         ::testing::Values(SeparatorCase{"button_games", false, L"\\Games\\", L"\\Games"},
                                           SeparatorCase{"enter_games", true, L"\\Games\\", L"\\Games"},
                                           SeparatorCase{"enter_double_byte", true, L"\\億乗", L"\\億乗"},
                                           SeparatorCase{"button_double_byte", false, L"\\億乗\\", L"\\億乗"},
                                           // Final blanks go as the worker trims them; final dots as
                                           // Windows drops them when it makes the folder: the
                                           // registration names the folder the files are in.
                                           SeparatorCase{"button_blanks", false, L"\\Games  ", L"\\Games"},
                                           SeparatorCase{"enter_blank_separator", true, L"\\Games \\", L"\\Games"},
                                           SeparatorCase{"button_dot", false, L"\\Games.", L"\\Games"},
                                           SeparatorCase{"enter_dots_blank", true, L"\\Games.. ", L"\\Games"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsPageTest, OverwriteQuestionAnsweredNoKeepsThePage) {
    const std::wstring existing = FreshFolder(L"options-existing");
    const HWND page = OpenOptionsPage(FreshFolder(L"options-existing-welcome", false));
    ASSERT_NE(page, nullptr);
    // The question comes before any other check: this folder also holds a
    // forbidden character after it exists.
    TypeAndInstall(page, existing, false);
    EXPECT_EQ(Answer(2), kTextFolderExists);
    EXPECT_TRUE(WaitForPageAtRest(page, kDialogMs));
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_FALSE(FileExists(existing + L"\\uninstall.dat"));
    EXPECT_TRUE(installer_->Running());
    CancelFromPage(page);
}

enum class Where { Scratch, AsIs, SmallDrive };

struct RefusalCase {
    const char* name;
    bool enter;
    Where where;
    const wchar_t* typed;
    bool existing;  // the overwrite question comes first (answered yes)
    const wchar_t* notice;
};

// The cases share one open options page: each leaves it as it found it
// (its notice answered, the page showing what was typed).
class RefusalTest : public OptionsPageTest, public ::testing::WithParamInterface<RefusalCase> {
protected:
    static void TearDownTestSuite() {
        EXPECT_EQ(shared_.Close(kEndMs), 0);
        DeleteMachineKey(ProductUninstallKey());
    }
    // The table's options page, opened anew when the open one is not as the
    // last case should have left it.
    HWND SharedOptionsPage() {
        if (const HWND page = shared_.Reusable(L"", kDialogMs)) return page;
        EXPECT_EQ(shared_.Close(kEndMs), 0);
        const HWND page = OpenOptionsPage(FreshFolder(L"options-refusal-welcome", false));
        return shared_.Adopt(std::move(installer_), page, L"");
    }
    static SharedPage shared_;
};

SharedPage RefusalTest::shared_;

TEST_P(RefusalTest, ShowsItsNoticeAndKeepsThePage) {
    const RefusalCase& c = GetParam();
    std::wstring typed = c.typed;
    const std::wstring scratch = FreshFolder(L"options-refusal");
    if (c.where == Where::Scratch) {
        ASSERT_TRUE(WriteFileBytes(scratch + L"\\blocker", "x"));
        typed = scratch + typed;
    } else if (c.where == Where::SmallDrive) {
        ULARGE_INTEGER free = {};
        if (!GetDiskFreeSpaceExW(L"S:\\", &free, nullptr, nullptr)) {
            GTEST_SKIP() << "no small drive S: in this prefix (tests/win/small_drive.sh mounts one when it may)";
        }
    }
    const HWND page = SharedOptionsPage();
    ASSERT_NE(page, nullptr);
    RunningInstaller& installer = *shared_.installer;
    TypeAndInstall(page, typed, c.enter);
    if (c.existing) {
        EXPECT_EQ(Answer(installer, 1), kTextFolderExists);
    }
    EXPECT_EQ(Answer(installer, 1), c.notice);
    EXPECT_TRUE(WaitForPageAtRest(page, kDialogMs));
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_TRUE(installer.Running());
    EXPECT_EQ(TextOf(GetDlgItem(page, kPathEditId)), typed) << "the page is as it was";
    // The page still answers its close button, and goes on when told to.
    EXPECT_TRUE(AskToCancelAndContinue(installer.id(), page, kDialogMs));
    EXPECT_FALSE(FileExists(L"C:\\uninstall.dat"));
    RemoveTree(scratch);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, RefusalTest,
    ::testing::Values(
        RefusalCase{"star_button", false, Where::Scratch, L"\\a*b", false, kTextForbiddenByButton},
        RefusalCase{"star_enter", true, Where::Scratch, L"\\a*b", false, kTextForbiddenByEnter},
        RefusalCase{"colon_button", false, Where::Scratch, L"\\a:b", false, kTextForbiddenByButton},
        RefusalCase{"bar_enter", true, Where::Scratch, L"\\a|b", false, kTextForbiddenByEnter},
        RefusalCase{"no_backslash", false, Where::AsIs, L"D:a", false, kTextFolderNotFound},
        RefusalCase{"star_drive", true, Where::AsIs, L"*:\\x", false, kTextFolderNotFound},
        RefusalCase{"empty", false, Where::AsIs, L"", false, kTextFolderNotFound},
        RefusalCase{"unc", true, Where::AsIs, L"\\\\server\\share\\kavrin", false, kTextFolderNotFound},
        RefusalCase{"device", true, Where::AsIs, L"\\\\.\\C:\\kavrin", false, kTextFolderNotFound},
        RefusalCase{"under_a_file", false, Where::Scratch, L"\\blocker\\sub\\kavrin", false, kTextFolderNotFound},
        // Only the last name's end is tidied: a blank or dot inside stays refused.
        RefusalCase{"blank_inside", true, Where::Scratch, L"\\a \\kavrin", false, kTextFolderNotFound},
        RefusalCase{"dot_inside", false, Where::Scratch, L"\\a.\\kavrin", false, kTextFolderNotFound},
        // "C:\" stays "C:\" with Enter and "C:" with the button; a drive's
        // root is never an install folder.
        RefusalCase{"root_enter", true, Where::AsIs, L"C:\\", true, kTextFolderNotFound},
        RefusalCase{"root_button", false, Where::AsIs, L"C:\\", true, kTextFolderNotFound},
        // The rules see the folder as it would be used: this one is C:\.
        RefusalCase{"dotdot_to_root", false, Where::AsIs, L"C:\\kavrin-tests\\..", true, kTextFolderNotFound},
        RefusalCase{"space_button", false, Where::SmallDrive, L"S:\\kavrin", false, kTextSpaceByButton},
        RefusalCase{"space_enter", true, Where::SmallDrive, L"S:\\kavrin", false, kTextSpaceByEnter}),
    [](const auto& info) { return std::string(info.param.name); });

// The shell's folder browser, a dialog of the installer's process with a
// tree of folders.
HWND WaitForFolderBrowser(DWORD id) {
    HWND found = nullptr;
    PumpUntil(
        [&] {
            for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w != nullptr;
                 w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
                DWORD owner = 0;
                GetWindowThreadProcessId(w, &owner);
                if (owner == id && IsWindowVisible(w) && FindWindowExW(w, nullptr, L"SysTreeView32", nullptr)) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        kDialogMs);
    return found;
}

TEST_F(OptionsPageTest, BrowseGivesTheChosenFolderPlusKavrinAndCancelResetsTheEditBox) {
    const std::wstring welcomeFolder = FreshFolder(L"options-browse", false);
    const HWND page = OpenOptionsPage(welcomeFolder);
    ASSERT_NE(page, nullptr);
    const HWND edit = GetDlgItem(page, kPathEditId);

    // Cancelled: what was typed since goes, the stored folder comes back.
    SetText(edit, L"D:\\typed");
    Click(page, kBrowseId);
    HWND browser = WaitForFolderBrowser(installer_->id());
    ASSERT_NE(browser, nullptr);
    PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitForGone(browser, kDialogMs));
    // The page sets the text once the browser has returned.
    EXPECT_TRUE(PumpUntil([&] { return TextOf(edit) == welcomeFolder; }, kDialogMs));
    EXPECT_EQ(TextOf(edit), welcomeFolder);

    // Answered with the folder the browser selects: that folder + "\kavrin".
    Click(page, kBrowseId);
    browser = WaitForFolderBrowser(installer_->id());
    ASSERT_NE(browser, nullptr);
    // OK answers the folder selected in the tree, which the browser sets up
    // before it handles any message posted to it.
    EXPECT_TRUE(RoundTrip(browser, kDialogMs));
    PostMessageW(browser, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitForGone(browser, kDialogMs));
    EXPECT_TRUE(PumpUntil([&] { return TextOf(edit) != welcomeFolder; }, kDialogMs));
    const std::wstring chosen = TextOf(edit);
    ASSERT_GT(chosen.size(), 7u);
    EXPECT_EQ(chosen.substr(chosen.size() - 7), L"\\kavrin") << chosen;
    const std::wstring parent = chosen.substr(0, chosen.size() - 7);
    EXPECT_TRUE(FolderExists(parent.size() == 2 ? parent + L"\\" : parent)) << chosen;
    CancelFromPage(page);
}

TEST_F(OptionsPageTest, BackThenExpressInstallUsesTheWelcomeFolder) {
    const std::wstring welcomeFolder = FreshFolder(L"options-back-welcome", false);
    // An existing folder: the install button takes it into the page's run,
    // then the overwrite question answered no keeps the page. Back drops
    // that run, so the welcome page's folder is the one installed into.
    const std::wstring typed = FreshFolder(L"options-back-typed");
    const HWND page = OpenOptionsPage(welcomeFolder);
    ASSERT_NE(page, nullptr);
    RECT pageRect = {};
    GetWindowRect(page, &pageRect);
    TypeAndInstall(page, typed, false);
    EXPECT_EQ(Answer(2), kTextFolderExists);
    EXPECT_TRUE(WaitForPageAtRest(page, kDialogMs));
    Click(page, kBackId);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(page); }, kDialogMs)) << "the page ends after its fade-out";
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(welcome_) != FALSE; }, kDialogMs));
    RECT welcomeRect = {};
    GetWindowRect(welcome_, &welcomeRect);
    EXPECT_EQ(welcomeRect.left, pageRect.left);
    EXPECT_EQ(welcomeRect.top, pageRect.top);
    EXPECT_TRUE(WaitForFadedIn(welcome_, kDialogMs));

    Click(welcome_, kExpressInstallId);
    WaitForInstallEnd();
    EXPECT_TRUE(FileExists(welcomeFolder + L"\\kavrin.exe"));
    EXPECT_FALSE(FileExists(typed + L"\\kavrin.exe"));
    RemoveTree(welcomeFolder);
    RemoveTree(typed);
}

TEST_F(OptionsPageTest, CancelFromThePageSendsMinus100AndInstallsNothing) {
    const std::wstring welcomeFolder = FreshFolder(L"options-cancel", false);
    PlantInstallLocation(welcomeFolder);
    installer_ = std::make_unique<RunningInstaller>();
    welcome_ = WaitForMarkedWindow(installer_->id(), kMainWindowMark, kStartMs);
    ASSERT_NE(welcome_, nullptr);
    ProgressSubscriber subscriber;
    subscriber.SubscribeTo(welcome_);
    ASSERT_TRUE(WaitForFadedIn(welcome_, kDialogMs));
    Click(welcome_, kCustomInstallId);
    const HWND page = WaitForWindowOfSize(installer_->id(), kPageWidth, kPageHeight, kDialogMs, welcome_);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(WaitForFadedIn(page, kDialogMs));

    // Declined first: nothing happens.
    PostMessageW(page, WM_CLOSE, 0, 0);
    HWND confirmation = WaitForWindowOfSize(installer_->id(), kDialogWidth, kDialogHeight, kDialogMs);
    ASSERT_NE(confirmation, nullptr);
    Click(confirmation, 1);
    ASSERT_TRUE(WaitForGone(confirmation, kDialogMs));
    EXPECT_TRUE(WaitForPageAtRest(page, kDialogMs));
    EXPECT_TRUE(IsWindowVisible(page));
    EXPECT_TRUE(subscriber.values.empty());

    CancelFromPage(page);
    PumpMessages(0);  // what it posted before it ended
    EXPECT_EQ(subscriber.values, std::vector<int>{-100});
    EXPECT_FALSE(FolderExists(welcomeFolder));
}

std::wstring OffersInstaller() { return ThisFolder() + L"\\kavrin_setup_offers.exe"; }

TEST_F(OptionsPageTest, AnOffersBuildShowsOneCheckedBoxPerOffer) {
    const HWND page = OpenOptionsPage(FreshFolder(L"options-offers", false), OffersInstaller());
    ASSERT_NE(page, nullptr);
    for (int i = 0; i < 2; ++i) {
        const HWND box = GetDlgItem(page, 4000 + i);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(TextOf(box), L"additialSoftware");
        RECT rect = {};
        GetWindowRect(box, &rect);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&rect), 2);
        const RECT expected = {105, 265 + 25 * i, 340, 283 + 25 * i};
        EXPECT_TRUE(EqualRect(&rect, &expected)) << i;
    }
    EXPECT_EQ(GetDlgItem(page, 4002), nullptr);
    CancelFromPage(page);
}

// The autorun box starts as the manifest's run_at_startup says: the offers
// build sets it false, so its box starts unchecked and a click checks it.
// The shipped build's box starts checked
// (CustomInstallIntoATypedFolderWithShortcutsOffAndAutorunOn).
struct AutorunCase {
    const char* name;
    int clicks;       // releases over the autorun box before installing
    bool registered;  // the Run value is written
};

void PrintTo(const AutorunCase& c, std::ostream* out) { *out << c.name; }

class AutorunBoxTest : public OptionsPageTest, public ::testing::WithParamInterface<AutorunCase> {};

TEST_P(AutorunBoxTest, StartsAsTheManifestSaysAndTheInstallFollowsIt) {
    const AutorunCase& c = GetParam();
    const std::wstring typed = FreshFolder(L"options-autorun", false) + L"\\variant";
    DeleteMachineValue(kRunKey, L"kavrin");
    const HWND page = OpenOptionsPage(FreshFolder(L"options-autorun-welcome", false), OffersInstaller());
    ASSERT_NE(page, nullptr);
    const HWND autorun = FindControl(page, L"CCheckButton", L"autorun");
    ASSERT_NE(autorun, nullptr);
    for (int i = 0; i < c.clicks; ++i) PostMessageW(autorun, WM_LBUTTONUP, 0, 0);
    SetText(GetDlgItem(page, kPathEditId), typed);
    MouseClick(GetDlgItem(page, kInstallId));
    WaitForInstallEnd();

    EXPECT_TRUE(FileExists(typed + L"\\kavrin.exe"));
    EXPECT_EQ(ReadMachineValue(kRunKey, L"kavrin").found, c.registered);
    DeleteMachineValue(kRunKey, L"kavrin");
    DeleteMachineKey(std::wstring(kUninstallKeyPrefix) + L"\u53d8\u4f53\u4ea7\u54c1");  // 变体产品
    RemoveTree(typed);
}

INSTANTIATE_TEST_SUITE_P(Triggers, AutorunBoxTest,
                         ::testing::Values(AutorunCase{"Untouched", 0, false}, AutorunCase{"CheckedByAClick", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The build with both switches: started without arguments it installs
// silently, and the worker asks with CSetupDlg.
std::wstring SwitchInstaller() { return ThisFolder() + L"\\kavrin_setup_switch.exe"; }

enum class SetupEnd { StartButton, CloseButton, AltF4 };

struct SetupCase {
    const char* name;
    SetupEnd end;
    bool uncheck;
};

class SetupDialogTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupDialogTest, AnswersByTheCheckBoxWhicheverEndCloses) {
    const SetupCase& c = GetParam();
    const std::wstring link = DesktopLink(L"开关");
    DeleteFileW(link.c_str());
    RunningInstaller installer(L"", SwitchInstaller());
    ASSERT_TRUE(installer.started());
    const HWND dialog = WaitForWindowOfSize(installer.id(), kSetupWidth, kSetupHeight, kInstallMs);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(RoundTrip(dialog, kDialogMs)) << "the dialog handles its messages";

    // Open while the dialog is: another process can open its mutex.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, kSetupMutex);
    EXPECT_NE(mutex, nullptr);
    if (mutex != nullptr) CloseHandle(mutex);

    const HWND box = FindControl(dialog, L"CCheckButton2", L"autorun");
    ASSERT_NE(box, nullptr);
    if (c.uncheck) {
        // Toggling never ends the dialog.
        PostMessageW(box, WM_LBUTTONUP, 0, 0);
        PostMessageW(box, WM_LBUTTONUP, 0, 0);
        PostMessageW(box, WM_LBUTTONUP, 0, 0);
        ASSERT_TRUE(RoundTrip(dialog, kDialogMs));
        ASSERT_TRUE(IsWindowVisible(dialog));
    }
    switch (c.end) {
        case SetupEnd::StartButton:
            MouseClick(FindControl(dialog, L"CPngButton", L"startButton"));
            break;
        case SetupEnd::CloseButton:
            MouseClick(FindControl(dialog, L"CPngButton", L"closeButton"));
            break;
        case SetupEnd::AltF4:
            PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
    }
    EXPECT_TRUE(WaitForGone(dialog, kDialogMs));
    EXPECT_EQ(installer.WaitForExit(kInstallMs), 2);
    EXPECT_EQ(FileExists(link), !c.uncheck) << "the desktop link follows the check box";
    DeleteFileW(link.c_str());
}

INSTANTIATE_TEST_SUITE_P(Ends, SetupDialogTest,
                         ::testing::Values(SetupCase{"start_checked", SetupEnd::StartButton, false},
                                           SetupCase{"start_unchecked", SetupEnd::StartButton, true},
                                           SetupCase{"close_checked", SetupEnd::CloseButton, false},
                                           SetupCase{"close_unchecked", SetupEnd::CloseButton, true},
                                           SetupCase{"alt_f4_checked", SetupEnd::AltF4, false},
                                           SetupCase{"alt_f4_unchecked", SetupEnd::AltF4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
