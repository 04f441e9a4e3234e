// The real installer's wizard as a person without a mouse, and an assistive
// tool, meet it under Wine: keys sent as real keyboard input (SendInput) to
// whatever has the focus finish an express install, a custom install with a
// typed folder and a toggled box, go back, and answer the cancel confirmation
// both ways; an MSAA client in this process (AccessibleObjectFromWindow
// through COM's marshalling into the installer) hears each page's controls
// by their visible text, with their roles, states and values.
#include <windows.h>
#include <oleacc.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/com_ptr.h"
#include "tests/win/install_inspection.h"
#include "tests/win/skin_test_support.h"
#include "tests/win/win_test_support.h"
#include "tests/win/wizard_driving.h"

namespace {

constexpr int kFinishWidth = 306, kFinishHeight = 93;
const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

enum : int {
    kExpressId = 2000,
    kCloseId = 2002,
    kCustomId = 2003,
    kAgreementId = 2004,
    kPathEditId = 2006,
    kInstallId = 2008,
    kShortcutsId = 2010,
    kAutorunId = 2009,
    kBackId = 2011,
    kContinueId = 1,
    kQuitId = 2,
};

// What the tool hears of one window's client object.
struct Heard {
    bool found = false;
    std::wstring name, value, action;
    long role = 0, state = 0;
};

std::wstring Take(BSTR text) {
    std::wstring taken = text != nullptr ? text : L"";
    SysFreeString(text);
    return taken;
}

Heard Hear(HWND window) {
    Heard heard;
    ComPtr<IAccessible> object;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), object.receive())) || !object)
        return heard;
    heard.found = true;
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(object->get_accName(self, &text))) heard.name = Take(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accValue(self, &text))) heard.value = Take(text);
    text = nullptr;
    if (SUCCEEDED(object->get_accDefaultAction(self, &text))) heard.action = Take(text);
    VARIANT answer = {};
    if (SUCCEEDED(object->get_accRole(self, &answer)) && answer.vt == VT_I4) heard.role = answer.lVal;
    VariantInit(&answer);
    if (SUCCEEDED(object->get_accState(self, &answer)) && answer.vt == VT_I4) heard.state = answer.lVal;
    return heard;
}

// The tool's default action on a control (what a reader's "activate" does).
bool DoDefaultAction(HWND window) {
    ComPtr<IAccessible> object;
    if (FAILED(AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), object.receive())) || !object)
        return false;
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return SUCCEEDED(object->accDoDefaultAction(self));
}

// Real keyboard input: down and up of `key`, Shift held around it when asked.
void Press(WORD key, bool shift = false) {
    std::vector<INPUT> inputs;
    auto add = [&](WORD vk, bool up) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (shift) add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift) add(VK_SHIFT, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Typed as characters, the way an input method hands over text.
void Type(const std::wstring& text) {
    std::vector<INPUT> inputs;
    for (wchar_t unit : text) {
        for (DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// The window with the keyboard focus on the thread of `window`.
HWND FocusOf(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// Waits until control `id` of `page` has the focus.
bool WaitForFocus(HWND page, int id) {
    return PumpUntil([&] { return FocusOf(page) != nullptr && FocusOf(page) == GetDlgItem(page, id); }, kDialogMs);
}

// The pixels of `window`'s rectangle on the screen, or of a rectangle there.
std::vector<COLORREF> ScreenPixels(const RECT& rect);
std::vector<COLORREF> ScreenPixels(HWND window) {
    RECT rect = {};
    GetWindowRect(window, &rect);
    return ScreenPixels(rect);
}
std::vector<COLORREF> ScreenPixels(const RECT& rect) {
    std::vector<COLORREF> pixels;
    const HDC screen = GetDC(nullptr);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) pixels.push_back(GetPixel(screen, x, y));
    ReleaseDC(nullptr, screen);
    return pixels;
}

// WCAG's relative luminance of a screen colour, and the contrast of two.
double Luminance(COLORREF colour) {
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
           0.0722 * channel(GetBValue(colour));
}
double Contrast(COLORREF a, COLORREF b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text as the screen shows it: its most frequent colour
// (what is behind the letters) against the darkest colour for dark text, the
// lightest for light text (the letters' cores: their antialiased rims are
// mixed with what is behind them, or with the white of a label's text cell).
double TextContrast(const std::vector<COLORREF>& pixels, bool darkText) {
    std::map<COLORREF, int> counts;
    for (COLORREF pixel : pixels) ++counts[pixel];
    COLORREF behind = 0, core = darkText ? RGB(255, 255, 255) : RGB(0, 0, 0);
    int most = 0;
    for (const auto& [colour, count] : counts) {
        if (count > most) most = count, behind = colour;
        if (darkText == (Luminance(colour) < Luminance(core))) core = colour;
    }
    return Contrast(core, behind);
}

class WizardAccessTest : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    HWND StartWizard(const std::wstring& folder) {
        PlantInstallLocation(folder);
        installer_ = std::make_unique<RunningInstaller>();
        EXPECT_TRUE(installer_->started()) << "CreateProcessW error " << installer_->startError();
        const HWND page = WaitForMarkedWindow(installer_->id(), kMainWindowMark, kStartMs);
        if (page == nullptr || !WaitForFadedIn(page, kDialogMs)) return nullptr;
        return page;
    }
    HWND WaitForConfirmation() {
        return WaitForWindowOfSize(installer_->id(), kConfirmationWidth, kConfirmationHeight, kDialogMs);
    }
    HWND WaitForOptionsPage(HWND welcome) {
        const HWND page = WaitForWindowOfSize(installer_->id(), kPageWidth, kPageHeight, kDialogMs, welcome);
        return page != nullptr && WaitForFadedIn(page, kDialogMs) ? page : nullptr;
    }
    void TearDown() override {
        installer_.reset();
        DeleteMachineKey(ProductUninstallKey());
        CoUninitialize();
    }
    std::unique_ptr<RunningInstaller> installer_;
};

// One control as the tool should hear it.
struct HeardRow {
    int id;
    const wchar_t* name;
    long role;
    long state;  // bits that must be set
    const wchar_t* action;
};

template <size_t N>
void ExpectRows(HWND page, const HeardRow (&rows)[N]) {
    for (const HeardRow& row : rows) {
        const HWND control = GetDlgItem(page, row.id);
        ASSERT_NE(control, nullptr) << row.id;
        const Heard heard = Hear(control);
        EXPECT_TRUE(heard.found) << row.id;
        EXPECT_EQ(heard.name, row.name) << row.id;
        EXPECT_EQ(heard.role, row.role) << row.id;
        EXPECT_EQ(heard.state & row.state, row.state) << row.id << " state " << std::hex << heard.state;
        EXPECT_EQ(heard.action, row.action) << row.id;
    }
}

constexpr long kFocusable = STATE_SYSTEM_FOCUSABLE;

TEST_F(WizardAccessTest, AnMsaaClientHearsEachPageByItsVisibleText) {
    const std::wstring folder = FreshFolder(L"access-heard", false);
    const std::wstring typed = FreshFolder(L"access-heard-typed", false) + L"\\kavrin";
    const HWND welcome = StartWizard(folder);
    ASSERT_NE(welcome, nullptr);

    // The welcome page: its title, the folder it paints, and every control
    // by what it shows (never "PngButton", "checkButton", "customInstall").
    const Heard page = Hear(welcome);
    EXPECT_EQ(page.name, TextOf(welcome));
    EXPECT_EQ(page.role, ROLE_SYSTEM_DIALOG);
    EXPECT_EQ(page.value, folder);
    const HeardRow welcomeRows[] = {
        {kExpressId, L"一键安装", ROLE_SYSTEM_PUSHBUTTON, kFocusable | STATE_SYSTEM_FOCUSED, L"按下"},
        {2001, L"最小化", ROLE_SYSTEM_PUSHBUTTON, kFocusable, L"按下"},
        {kCloseId, L"关闭", ROLE_SYSTEM_PUSHBUTTON, kFocusable, L"按下"},
        {kCustomId, L"自定义安装", ROLE_SYSTEM_PUSHBUTTON, kFocusable, L"按下"},
        {kAgreementId, L"已阅读并同意", ROLE_SYSTEM_CHECKBUTTON, kFocusable | STATE_SYSTEM_CHECKED, L"取消选中"},
        {2005, L"许可协议", ROLE_SYSTEM_LINK, kFocusable | STATE_SYSTEM_LINKED, L"跳转"},
    };
    ExpectRows(welcome, welcomeRows);
    const Heard logo = Hear(FindControl(welcome, L"CAlphaImage", L"LOGO"));
    EXPECT_EQ(logo.role, ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(logo.name, L"澈禾 网络加速器");

    // The cancel confirmation: its question, its two buttons.
    Click(welcome, kCloseId);
    const HWND confirmation = WaitForConfirmation();
    ASSERT_NE(confirmation, nullptr);
    const Heard question = Hear(confirmation);
    EXPECT_EQ(question.name, L"您确定取消安装澈禾吗？");
    EXPECT_EQ(question.role, ROLE_SYSTEM_DIALOG);
    const HeardRow confirmationRows[] = {
        {kContinueId, L"继续安装", ROLE_SYSTEM_PUSHBUTTON, kFocusable | STATE_SYSTEM_FOCUSED, L"按下"},
        {kQuitId, L"取消安装", ROLE_SYSTEM_PUSHBUTTON, kFocusable, L"按下"},
    };
    ExpectRows(confirmation, confirmationRows);
    // The tool's default action presses "continue": the page stays.
    EXPECT_TRUE(DoDefaultAction(GetDlgItem(confirmation, kContinueId)));
    ASSERT_TRUE(WaitForGone(confirmation, kDialogMs));
    EXPECT_TRUE(installer_->Running());

    // The options page: the folder box named by its painted caption, the
    // boxes with their checked state; the default action unchecks one.
    Click(welcome, kCustomId);
    const HWND options = WaitForOptionsPage(welcome);
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Hear(options).name, TextOf(options));
    const Heard edit = Hear(GetDlgItem(options, kPathEditId));
    EXPECT_EQ(edit.name, L"安装到:");
    EXPECT_EQ(edit.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(edit.value, folder);
    const HeardRow optionsRows[] = {
        {kInstallId, L"立即安装", ROLE_SYSTEM_PUSHBUTTON, kFocusable | STATE_SYSTEM_FOCUSED, L"按下"},
        {2007, L"更改路径", ROLE_SYSTEM_PUSHBUTTON, kFocusable, L"按下"},
        {kBackId, L"返回", ROLE_SYSTEM_PUSHBUTTON, kFocusable, L"按下"},
        {kShortcutsId, L"自动创建快捷方式", ROLE_SYSTEM_CHECKBUTTON, kFocusable | STATE_SYSTEM_CHECKED, L"取消选中"},
        {kAutorunId, L"开机自动运行", ROLE_SYSTEM_CHECKBUTTON, kFocusable | STATE_SYSTEM_CHECKED, L"取消选中"},
    };
    ExpectRows(options, optionsRows);
    const HWND autorun = GetDlgItem(options, kAutorunId);
    EXPECT_TRUE(DoDefaultAction(autorun));
    EXPECT_TRUE(PumpUntil([&] { return (Hear(autorun).state & STATE_SYSTEM_CHECKED) == 0; }, kDialogMs));
    EXPECT_EQ(Hear(autorun).action, L"选中");

    // The progress page: named by its caption, the percentage a progress
    // bar whose value is the number shown; then the finish panel.
    SendMessageTimeoutW(GetDlgItem(options, kPathEditId), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()),
                        SMTO_BLOCK, 5000, nullptr);
    Click(options, kInstallId);
    HWND progress = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, nullptr); w != nullptr;
                 w = FindWindowExW(nullptr, w, nullptr, nullptr)) {
                DWORD id = 0;
                GetWindowThreadProcessId(w, &id);
                if (id == installer_->id() && FindControl(w, L"CPercentStatic", L"percentStatic") != nullptr) {
                    progress = w;
                    return true;
                }
            }
            return false;
        },
        kDialogMs));
    EXPECT_EQ(Hear(progress).name, L"正在为您安装澈禾");
    const HWND percent = FindControl(progress, L"CPercentStatic", L"percentStatic");
    const Heard bar = Hear(percent);
    EXPECT_EQ(bar.role, ROLE_SYSTEM_PROGRESSBAR);
    EXPECT_EQ(bar.name, L"正在为您安装澈禾");
    std::wstring shown;
    EXPECT_TRUE(PumpUntil(
        [&] {
            shown = Hear(percent).value;
            return shown.size() >= 2 && shown != L"0%" && shown.back() == L'%';
        },
        kInstallMs))
        << "heard " << std::string(shown.begin(), shown.end());
    HWND finish = nullptr;
    Heard done;
    EXPECT_TRUE(PumpUntil(
        [&] {
            if (finish == nullptr) finish = WaitForWindowOfSize(installer_->id(), kFinishWidth, kFinishHeight, 0);
            if (finish != nullptr && done.name.empty()) done = Hear(finish);
            return !done.name.empty();
        },
        kInstallMs));
    EXPECT_EQ(done.name, L"安装完成");
    EXPECT_EQ(installer_->WaitForExit(kInstallMs), 0);
    CloseSampleProduct(10000);
    DeleteMachineValue(kRunKey, L"kavrin");
    RemoveTree(typed);
}

TEST_F(WizardAccessTest, KeysAloneFinishAnExpressInstall) {
    const std::wstring folder = FreshFolder(L"access-express", false);
    const HWND welcome = StartWizard(folder);
    ASSERT_NE(welcome, nullptr);
    // The page opens on its main action; Space presses it.
    ASSERT_TRUE(WaitForFocus(welcome, kExpressId));
    Press(VK_SPACE);
    EXPECT_EQ(installer_->WaitForExit(kInstallMs), 0);
    CloseSampleProduct(10000);
    EXPECT_TRUE(FileExists(folder + L"\\kavrin.exe"));
    RemoveTree(folder);
}

TEST_F(WizardAccessTest, KeysAloneGoBackThenInstallIntoATypedFolderWithABoxToggled) {
    const std::wstring folder = FreshFolder(L"access-welcome", false);
    const std::wstring typed = FreshFolder(L"access-typed", false) + L"\\kavrin";
    DeleteMachineValue(kRunKey, L"kavrin");
    DeleteFileW(DesktopLink(L"澈禾").c_str());
    const HWND welcome = StartWizard(folder);
    ASSERT_NE(welcome, nullptr);

    // Tab from the express install reaches the custom install; Enter
    // presses it. The options page opens on its install button.
    ASSERT_TRUE(WaitForFocus(welcome, kExpressId));
    Press(VK_TAB);
    ASSERT_TRUE(WaitForFocus(welcome, kCustomId));
    Press(VK_RETURN);
    HWND options = WaitForOptionsPage(welcome);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(WaitForFocus(options, kInstallId));
    // Back is the next stop: Enter goes back to the welcome page, which
    // opens on its main action again.
    Press(VK_TAB);
    ASSERT_TRUE(WaitForFocus(options, kBackId));
    Press(VK_RETURN);
    ASSERT_TRUE(WaitForGone(options, kDialogMs));
    ASSERT_TRUE(WaitForFadedIn(welcome, kDialogMs));
    ASSERT_TRUE(WaitForFocus(welcome, kExpressId));

    // Again to the options page; Shift+Tab walks back over the start-up box
    // to the shortcut box, Space unchecks it, two more reach the folder box,
    // whose text is selected: typing replaces it, and Enter installs.
    Press(VK_TAB);
    ASSERT_TRUE(WaitForFocus(welcome, kCustomId));
    Press(VK_SPACE);
    options = WaitForOptionsPage(welcome);
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(WaitForFocus(options, kInstallId));
    Press(VK_TAB, true);
    ASSERT_TRUE(WaitForFocus(options, kAutorunId));
    Press(VK_TAB, true);
    ASSERT_TRUE(WaitForFocus(options, kShortcutsId));
    Press(VK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return (Hear(GetDlgItem(options, kShortcutsId)).state & STATE_SYSTEM_CHECKED) == 0; },
                          kDialogMs));
    Press(VK_TAB, true);
    Press(VK_TAB, true);
    ASSERT_TRUE(WaitForFocus(options, kPathEditId));
    Type(typed);
    EXPECT_TRUE(PumpUntil([&] { return TextOf(GetDlgItem(options, kPathEditId)) == typed; }, kDialogMs));
    Press(VK_RETURN);
    EXPECT_EQ(installer_->WaitForExit(kInstallMs), 0);
    CloseSampleProduct(10000);

    EXPECT_TRUE(FileExists(typed + L"\\kavrin.exe"));
    EXPECT_FALSE(FolderExists(folder)) << "the welcome page's folder";
    EXPECT_FALSE(FileExists(DesktopLink(L"澈禾"))) << "the shortcut box was unchecked";
    EXPECT_TRUE(ReadMachineValue(kRunKey, L"kavrin").found) << "the start-up box stayed checked";
    DeleteMachineValue(kRunKey, L"kavrin");
    RemoveTree(typed);
}

TEST_F(WizardAccessTest, KeysAloneAnswerANoticeAndTheCancelConfirmationBothWays) {
    const std::wstring folder = FreshFolder(L"access-cancel", false);
    const HWND welcome = StartWizard(folder);
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(WaitForFocus(welcome, kExpressId));

    // Space unchecks the agreement box; the express install then shows its
    // notice, which opens on its button: Enter closes it, and the focus is
    // back where it was. Space checks the box again.
    const HWND agreement = GetDlgItem(welcome, kAgreementId);
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_TRUE(WaitForFocus(welcome, kAgreementId));
    Press(VK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return (Hear(agreement).state & STATE_SYSTEM_CHECKED) == 0; }, kDialogMs));
    Press(VK_TAB, true);
    Press(VK_TAB, true);
    ASSERT_TRUE(WaitForFocus(welcome, kExpressId));
    Press(VK_RETURN);
    const HWND notice = WaitForMarkedWindow(installer_->id(), kDialogMark, kDialogMs);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Hear(notice).name, L"您未选择同意许可协议\n请选择同意后才能安装");
    ASSERT_TRUE(WaitForFocus(notice, kContinueId));
    Press(VK_RETURN);
    ASSERT_TRUE(WaitForGone(notice, kDialogMs));
    ASSERT_TRUE(WaitForFocus(welcome, kExpressId));
    Press(VK_TAB);
    Press(VK_TAB);
    ASSERT_TRUE(WaitForFocus(welcome, kAgreementId));
    Press(VK_SPACE);
    EXPECT_TRUE(PumpUntil([&] { return (Hear(agreement).state & STATE_SYSTEM_CHECKED) != 0; }, kDialogMs));
    Press(VK_TAB, true);
    Press(VK_TAB, true);
    ASSERT_TRUE(WaitForFocus(welcome, kExpressId));

    // Shift+Tab from the first stop wraps to the close button, and the
    // focus cue shows on it.
    const HWND close = GetDlgItem(welcome, kCloseId);
    const std::vector<COLORREF> unfocused = ScreenPixels(close);
    Press(VK_TAB, true);
    ASSERT_TRUE(WaitForFocus(welcome, kCloseId));
    EXPECT_TRUE(PumpUntil([&] { return ScreenPixels(close) != unfocused; }, kDialogMs)) << "no focus cue";

    // Enter asks; the confirmation opens on "continue". Escape and close
    // requests change nothing; Enter continues and the page stays.
    Press(VK_RETURN);
    HWND confirmation = WaitForConfirmation();
    ASSERT_NE(confirmation, nullptr);
    ASSERT_TRUE(WaitForFocus(confirmation, kContinueId));
    Press(VK_ESCAPE);
    PostMessageW(confirmation, WM_CLOSE, 0, 0);
    EXPECT_TRUE(RoundTrip(confirmation, kDialogMs));
    EXPECT_TRUE(IsWindowVisible(confirmation));
    Press(VK_RETURN);
    ASSERT_TRUE(WaitForGone(confirmation, kDialogMs));
    EXPECT_TRUE(WaitForPageAtRest(welcome, kDialogMs));
    EXPECT_TRUE(installer_->Running());

    // The focus is back on the close button: Space asks again, Tab moves to
    // "cancel", Space cancels and the process ends with nothing installed.
    ASSERT_TRUE(WaitForFocus(welcome, kCloseId));
    Press(VK_SPACE);
    confirmation = WaitForConfirmation();
    ASSERT_NE(confirmation, nullptr);
    ASSERT_TRUE(WaitForFocus(confirmation, kContinueId));
    Press(VK_TAB);
    ASSERT_TRUE(WaitForFocus(confirmation, kQuitId));
    Press(VK_SPACE);
    EXPECT_EQ(installer_->WaitForExit(kEndMs), 0);
    EXPECT_FALSE(FolderExists(folder));
}

// What the pages paint on their dark band stands out 4.5:1 from it, as the
// screen shows it: the welcome page's install folder, and the offers build's
// box labels, which lie across the band.
TEST_F(WizardAccessTest, TextsOnTheDarkBandStandOut) {
    const std::wstring offers = ThisFolder() + L"\\kavrin_setup_offers.exe";
    PlantInstallLocation(FreshFolder(L"access-offers", false));
    installer_ = std::make_unique<RunningInstaller>(L"", offers);
    const HWND welcome = WaitForMarkedWindow(installer_->id(), kMainWindowMark, kStartMs);
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(WaitForFadedIn(welcome, kDialogMs));
    // The folder is centred on x 234.5 from y 284, and the custom-install
    // link stands at x = its width / 2 + 244: the text is what lies between.
    RECT custom = {};
    GetWindowRect(GetDlgItem(welcome, kCustomId), &custom);
    MapWindowPoints(nullptr, welcome, reinterpret_cast<POINT*>(&custom), 2);
    ASSERT_GT(custom.left, 254) << "no folder shown";
    RECT folder = {478 - custom.left, 284, custom.left - 9, 302};
    MapWindowPoints(welcome, nullptr, reinterpret_cast<POINT*>(&folder), 2);
    EXPECT_GE(TextContrast(ScreenPixels(folder), false), 4.5) << "install folder";

    Click(welcome, kCustomId);
    const HWND options = WaitForOptionsPage(welcome);
    ASSERT_NE(options, nullptr);
    for (int i = 0; i < 2; ++i) {
        const HWND box = GetDlgItem(options, 4000 + i);
        ASSERT_NE(box, nullptr) << i;
        RECT label = {};
        GetWindowRect(box, &label);
        label.left += 17;  // right of the glyph
        EXPECT_GE(TextContrast(ScreenPixels(label), true), 4.5) << "offer " << i;
    }
    Click(options, kCloseId);
    const HWND confirmation = WaitForConfirmation();
    ASSERT_NE(confirmation, nullptr);
    Click(confirmation, kQuitId);
    EXPECT_EQ(installer_->WaitForExit(kEndMs), 0);
}

}  // namespace
