// The skinned controls on real windows: clicks (posted and real input),
// hover, check boxes, links, picture and text controls, the percentage.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "skin/check_button.h"
#include "skin/image_controls.h"
#include "skin/my_static_ctrl.h"
#include "skin/percent_static.h"
#include "skin/png_button.h"
#include "skin/skin_catalog.h"
#include "skin/text_button.h"
#include "tests/win/skin_test_support.h"

namespace {

constexpr DWORD kNotify = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr int kPageX = 60, kPageY = 60;  // screen position of every test page

SkinImage Load(int id) {
    SkinImage image;
    LoadSkinImage(&image, id, kSkinResourceType);
    return image;
}

// Sends a press and a release to `press` and `release` (client point 3, 3).
void Click(HWND press, HWND release) {
    SendMessageW(press, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(release, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    PumpMessages(30);
}

// lParam values in `notifications` equal to id.
int CountOf(const std::vector<LPARAM>& notifications, LPARAM id) {
    int n = 0;
    for (LPARAM value : notifications) n += value == id;
    return n;
}

TEST(SkinnedControls, EachClickPostsOneNotificationWithTheControlId) {
    TestPage page(kPageX, kPageY, 300, 120, RGB(247, 250, 250));
    CPngButton button;
    CCheckButton check;
    CTextButton link;
    CMyNormalTextButton refresh;
    ASSERT_NE(button.Create(page.hwnd(), RECT{10, 10, 40, 30}, L"closeButton", kNotify, 0, 2002, kPicCloseStrip),
              nullptr);
    ASSERT_NE(check.Create(page.hwnd(), RECT{10, 40, 100, 57}, L"checkButton", kNotify, 0, 2004, L"已阅读并同意"),
              nullptr);
    ASSERT_NE(link.Create(page.hwnd(), RECT{110, 40, 162, 57}, L"protocol", kNotify, 0, 2005), nullptr);
    ASSERT_NE(refresh.Create(page.hwnd(), RECT{170, 40, 194, 58}, L"protocol", kNotify, 0, 5002), nullptr);
    const struct {
        HWND window;
        LPARAM id;
    } controls[] = {{button.hwnd(), 2002}, {check.hwnd(), 2004}, {link.hwnd(), 2005}, {refresh.hwnd(), 5002}};
    for (const auto& c : controls) {
        page.notifications.clear();
        Click(c.window, c.window);
        EXPECT_EQ(page.notifications, (std::vector<LPARAM>{c.id}));
        // Pressed on the control and released elsewhere (the page): nothing
        // from the control.
        page.notifications.clear();
        SendMessageW(c.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageW(page.hwnd(), WM_LBUTTONUP, MK_SHIFT, MAKELPARAM(250, 100));
        PumpMessages(30);
        EXPECT_EQ(CountOf(page.notifications, c.id), 0);
    }
}

TEST(SkinnedControls, AButtonHoversOnAndOffAndShowsTheHandCursor) {
    TestPage page(kPageX, kPageY, 200, 80, RGB(247, 250, 250));
    CPngButton button;
    ASSERT_NE(button.Create(page.hwnd(), RECT{20, 20, 50, 40}, L"minisizeButton", kNotify, 0, 2001, kPicMinimiseStrip),
              nullptr);
    EXPECT_EQ(button.state(), CPngButton::kNormal);
    SendMessageW(button.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    SendMessageW(button.hwnd(), WM_MOUSEHOVER, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(button.state(), CPngButton::kHover);
    // Redrawn at once: the window shows the hover look.
    WindowDc dc(button.hwnd());
    int hoverPixels = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const Rgb look = PixelOf(button.look(CPngButton::kHover), x, y);
            if (look != (Rgb{255, 255, 255})) hoverPixels += PixelOf(dc.get(), x, y) == look;
        }
    }
    EXPECT_GT(hoverPixels, 100);
    SendMessageW(button.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(button.state(), CPngButton::kNormal);  // the pressed look is the normal one
    SendMessageW(button.hwnd(), WM_LBUTTONUP, 0, 0);
    EXPECT_EQ(button.state(), CPngButton::kHover);
    SendMessageW(button.hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(button.state(), CPngButton::kNormal);
}

// The button's look right after its own procedure handled each left press,
// recorded by a subclass: on a slow machine the hover that follows a press
// (its tracking is armed again by the press's move) can come before the
// test looks, so the pressed look must be read at the press itself.
const CPngButton* g_recordedButton = nullptr;
WNDPROC g_buttonProcedure = nullptr;
std::vector<int> g_looksAfterPress;
LRESULT CALLBACK RecordPressLook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = CallWindowProcW(g_buttonProcedure, window, message, wParam, lParam);
    if (message == WM_LBUTTONDOWN) g_looksAfterPress.push_back(g_recordedButton->state());
    return result;
}

TEST(SkinnedControls, RealMouseInputHoversClicksAndNeverNotifiesAReleaseElsewhere) {
    // The display's button up, away from where the page comes: a run that
    // failed with the button down (this case re-run, say) would otherwise
    // swallow the press below.
    MovePointerTo(kPageX + 600, kPageY + 400);
    ReleaseLeft();
    TestPage page(kPageX, kPageY, 300, 120, RGB(247, 250, 250));
    CPngButton button;
    ASSERT_NE(button.Create(page.hwnd(), RECT{50, 30, 194, 56}, L"continue", kNotify, 0, 1, kPicContinueButton),
              nullptr);
    SetForegroundWindow(page.hwnd());
    const int cx = kPageX + 120, cy = kPageY + 43;  // the button's middle on the screen

    MovePointerTo(cx - 10, cy);
    PumpMessages(50);
    MovePointerTo(cx, cy);
    ASSERT_TRUE(PumpUntil([&] { return button.state() == CPngButton::kHover; }, 10000))
        << "no WM_MOUSEHOVER after the pointer stopped on the button";

    page.notifications.clear();
    g_recordedButton = &button;
    g_looksAfterPress.clear();
    g_buttonProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(button.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordPressLook)));
    PressLeft();
    const bool pressed = PumpUntil([&] { return !g_looksAfterPress.empty(); }, 10000);
    SetWindowLongPtrW(button.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_buttonProcedure));
    ASSERT_TRUE(pressed) << "no WM_LBUTTONDOWN reached the button";
    EXPECT_EQ(g_looksAfterPress[0], CPngButton::kNormal) << "the pressed look is the normal one";
    ReleaseLeft();
    ASSERT_TRUE(PumpUntil([&] { return !page.notifications.empty(); }, 10000));
    PumpMessages(100);
    EXPECT_EQ(page.notifications, (std::vector<LPARAM>{1}));
    EXPECT_EQ(button.state(), CPngButton::kHover);

    // Press on the button, move off the page, release there: no notification.
    page.notifications.clear();
    PressLeft();
    PumpMessages(50);
    MovePointerTo(kPageX + 600, kPageY + 400);
    PumpMessages(50);
    ReleaseLeft();
    PumpMessages(200);
    EXPECT_EQ(CountOf(page.notifications, 1), 0);
    EXPECT_EQ(button.state(), CPngButton::kNormal);  // left: normal again

    // Press elsewhere, release over the button: one notification.
    page.notifications.clear();
    MovePointerTo(kPageX + 10, kPageY + 100);
    PumpMessages(50);
    PressLeft();
    PumpMessages(50);
    MovePointerTo(cx, cy);
    PumpMessages(50);
    ReleaseLeft();
    ASSERT_TRUE(PumpUntil([&] { return CountOf(page.notifications, 1) > 0; }, 10000));
    PumpMessages(100);
    EXPECT_EQ(CountOf(page.notifications, 1), 1);
    MovePointerTo(kPageX + 600, kPageY + 400);
    PumpMessages(50);
}

// Screen pixels of a keyed control where its current look is key white must
// be the page's, whatever look was on screen before.
int StalePixels(HWND control, const SkinSurface& look, Rgb page) {
    PumpMessages(30);
    WindowDc dc(control);
    int stale = 0;
    for (int y = 0; y < look.height(); ++y) {
        for (int x = 0; x < look.width(); ++x) {
            if (PixelOf(look, x, y) == (Rgb{255, 255, 255})) stale += PixelOf(dc.get(), x, y) != page;
        }
    }
    return stale;
}

TEST(SkinnedControls, ALookChangeLeavesNothingOfTheOldLookOnThePage) {
    const Rgb pageColour{247, 250, 250};
    TestPage page(kPageX, kPageY, 300, 80, RGB(247, 250, 250));
    CPngButton close;
    CCheckButton check;
    ASSERT_NE(close.Create(page.hwnd(), RECT{10, 10, 40, 30}, L"closeButton", kNotify, 0, 2002, kPicCloseStrip),
              nullptr);
    ASSERT_NE(check.Create(page.hwnd(), RECT{10, 40, 100, 57}, L"checkButton", kNotify, 0, 2004, L"已阅读并同意"),
              nullptr);
    SendMessageW(close.hwnd(), WM_MOUSEHOVER, 0, 0);
    SendMessageW(close.hwnd(), WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(StalePixels(close.hwnd(), close.look(CPngButton::kNormal), pageColour), 0);
    Click(check.hwnd(), check.hwnd());  // unchecked: the box's white inside shows the page
    ASSERT_EQ(check.state(), CheckButtonBase::kUnchecked);
    EXPECT_EQ(StalePixels(check.hwnd(), check.look(CheckButtonBase::kUnchecked), pageColour), 0);
}

TEST(CheckBoxes, ToggleAndNotifyOnEveryRelease) {
    TestPage page(kPageX, kPageY, 300, 80, RGB(247, 250, 250));
    CCheckButton check;
    ASSERT_NE(check.Create(page.hwnd(), RECT{16, 20, 151, 35}, L"quicklaunch", kNotify, 0, 2010, L"自动创建快捷方式"),
              nullptr);
    EXPECT_EQ(check.state(), CheckButtonBase::kChecked);
    Click(check.hwnd(), check.hwnd());
    EXPECT_EQ(check.state(), CheckButtonBase::kUnchecked);
    Click(check.hwnd(), check.hwnd());
    EXPECT_EQ(check.state(), CheckButtonBase::kChecked);
    EXPECT_EQ(page.notifications, (std::vector<LPARAM>{2010, 2010}));
    SendMessageW(check.hwnd(), WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
}

TEST(CheckBoxes, LooksHoldTheGlyphAndTheLabelOnTheirFill) {
    const SkinImage glyphs = Load(kPicCheckGlyphs);
    TestPage page(kPageX, kPageY, 300, 80, RGB(17, 30, 38));
    CCheckButton light;
    CCheckButton2 slate;
    ASSERT_NE(light.Create(page.hwnd(), RECT{0, 0, 135, 15}, L"autorun", kNotify, 0, 2009, L"开机自动运行"), nullptr);
    // Wider than its label: the fill covers the whole control.
    ASSERT_NE(
        slate.Create(page.hwnd(), RECT{0, 30, 300, 46}, L"autorun", kNotify, 0, 2009, L"生成桌面图标和任务栏图标"),
        nullptr);
    struct Case {
        const CheckButtonBase* box;
        int glyphTop;
        Rgb fill;
    } cases[] = {{&light, 1, {255, 255, 255}}, {&slate, 3, {17, 30, 38}}};
    for (const Case& c : cases) {
        for (int state = 0; state < 2; ++state) {
            const SkinSurface& look = c.box->look(state);
            for (int y = 0; y < 13; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(PixelOf(look, x, c.glyphTop + y), ImageRgb(glyphs, x + 13 * state, y));
            EXPECT_EQ(PixelOf(look, 14, 0), c.fill);
            EXPECT_EQ(PixelOf(look, look.width() - 1, look.height() - 1), c.fill);
            int label = 0;
            for (int y = 0; y < look.height(); ++y)
                for (int x = 17; x < 100; ++x) label += PixelOf(look, x, y) != c.fill;
            EXPECT_GT(label, 50) << "label drawn";
        }
    }
    // CCheckButton2 paints opaque: its slate is on screen.
    WindowDc dc(slate.hwnd());
    PumpMessages(50);
    EXPECT_EQ(PixelOf(dc.get(), 290, 8), (Rgb{17, 30, 38}));
}

TEST(TextButtons, ComposeTheirFixedLabelsOnTheirFill) {
    TestPage page(kPageX, kPageY, 200, 60, RGB(237, 237, 237));
    CTextButton agreement;
    CMyNormalTextButton refresh;
    ASSERT_NE(agreement.Create(page.hwnd(), RECT{10, 10, 62, 27}, L"protocol", kNotify, 0, 2005), nullptr);
    ASSERT_NE(refresh.Create(page.hwnd(), RECT{100, 10, 124, 28}, L"protocol", kNotify, 0, 5002), nullptr);
    struct Case {
        const TextButtonBase* link;
        Rgb ink;
    } cases[] = {{&agreement, {90, 160, 90}}, {&refresh, {17, 156, 58}}};
    for (const Case& c : cases) {
        const SkinSurface& look = c.link->look();
        int ink = 0, white = 0;
        Rgb darkest{255, 255, 255};
        for (int y = 0; y < look.height(); ++y) {
            for (int x = 0; x < look.width(); ++x) {
                const Rgb p = PixelOf(look, x, y);
                if (p == (Rgb{255, 255, 255}))
                    ++white;
                else if (p != (Rgb{237, 237, 237}))
                    ++ink;
                if (p.r + p.g + p.b < darkest.r + darkest.g + darkest.b) darkest = p;
            }
        }
        EXPECT_GT(ink, 40);
        EXPECT_GT(white, 100);  // the opaque white text cell, keyed away on screen
        // Antialiased glyphs mix the ink with the white cell; the darkest
        // pixel is the ink itself or close to it.
        EXPECT_TRUE(Near(darkest, c.ink, 30)) << darkest;
    }
}

TEST(PictureControls, AnAlphaImageIsItsPictureOverThePageBackgroundAtItsPlace) {
    const SkinImage page201 = Load(kPicPageBackground);
    const SkinImage logo = Load(kPicLogo);
    TestPage page(kPageX, kPageY, 550, 400, RGB(0, 0, 0));
    CAlphaImage image, solid, missing;
    ASSERT_NE(image.Create(page.hwnd(), RECT{13, 13, 233, 48}, L"LOGO", WS_CHILD | WS_VISIBLE, 0, 1000, kPicLogo),
              nullptr);
    ASSERT_NE(solid.Create(page.hwnd(), RECT{300, 60, 520, 95}, L"237237237", WS_CHILD | WS_VISIBLE, 0, 0, kPicLogo),
              nullptr);
    ASSERT_NE(missing.Create(page.hwnd(), RECT{100, 300, 140, 320}, L"LOGO", WS_CHILD, 0, 1000, 203), nullptr);
    int mismatches = 0, solidMismatches = 0;
    for (int y = 0; y < 35; ++y) {
        for (int x = 0; x < 220; ++x) {
            const uint8_t* p = logo.pixels + (size_t(y) * 220 + x) * 4;
            const Rgb expected = DrawnOver(p, ImageRgb(page201, 13 + x, 13 + y), true, false);
            mismatches += !Near(PixelOf(image.look(), x, y), expected, 1);
            const Rgb overGrey = DrawnOver(p, Rgb{237, 237, 237}, true, false);
            solidMismatches += !Near(PixelOf(solid.look(), x, y), overGrey, 1);
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(solidMismatches, 0);
    // A missing picture: just the background it copied, invisible on its page.
    for (int y = 0; y < 20; y += 4)
        for (int x = 0; x < 40; x += 4) ASSERT_EQ(PixelOf(missing.look(), x, y), ImageRgb(page201, 100 + x, 300 + y));
}

TEST(PictureControls, ANormalImageIsKeyedOnWhite) {
    const SkinImage cap = Load(kPicFillRightEnd);
    TestPage page(kPageX, kPageY, 100, 60, RGB(5, 6, 7));
    CNormalImage endCap;
    ASSERT_NE(endCap.Create(page.hwnd(), RECT{10, 10, 15, 23}, L"progress", WS_CHILD, 0, 1000), nullptr);
    endCap.Build(kPicFillRightEnd, 5, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(endCap.look(), x, y), ImageRgb(cap, x, y));
    EXPECT_FALSE(IsWindowVisible(endCap.hwnd()));
}

TEST(PercentStatic, DrawsTheNumberOverAFreshBackgroundCopy) {
    const SkinImage page201 = Load(kPicPageBackground);
    TestPage page(kPageX, kPageY, 550, 400, RGB(0, 0, 0));
    CPercentStatic percent;
    ASSERT_NE(percent.Create(page.hwnd(), RECT{25, 270, 82, 310}, L"percentStatic", WS_CHILD | WS_VISIBLE, 0), nullptr);
    ASSERT_EQ(percent.look().width(), 57);
    ASSERT_EQ(percent.look().height(), 40);
    struct Case {
        int n;
        const wchar_t* text;
        int x;
    } cases[] = {{100, L"100", 0}, {5, L"5", 40}, {42, L"42", 20}, {94, L"94", 20}};
    for (const Case& c : cases) {
        percent.SetPercent(c.n);
        EXPECT_STREQ(percent.text(), c.text);
        // Left of the number the copy of 201 is untouched (the previous,
        // wider number is gone); from x on, digits in pale green.
        int leftChanges = 0, digitPixels = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 57; ++x) {
                const Rgb p = PixelOf(percent.look(), x, y);
                const bool changed = p != ImageRgb(page201, 25 + x, 270 + y);
                if (x < c.x)
                    leftChanges += changed;
                else
                    digitPixels += changed && Near(p, Rgb{200, 225, 200}, 60);
            }
        }
        EXPECT_EQ(leftChanges, 0) << c.n;
        EXPECT_GT(digitPixels, 30) << c.n;
    }
}

TEST(MyStaticCtrl, DrawsItsTextOnLightGreyOnEveryPaint) {
    TestPage page(kPageX, kPageY, 300, 80, RGB(0, 0, 0));
    CMyStaticCtrl text;
    ASSERT_NE(text.Create(page.hwnd(), RECT{10, 10, 110, 50}, L"两行\n文字", WS_CHILD | WS_VISIBLE, 0, 12,
                          RGB(113, 113, 113)),
              nullptr);
    InvalidateRect(text.hwnd(), nullptr, TRUE);
    PumpMessages(100);
    WindowDc dc(text.hwnd());
    EXPECT_EQ(PixelOf(dc.get(), 99, 39), (Rgb{237, 237, 237}));
    int firstLine = 0, secondLine = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (PixelOf(dc.get(), x, y) == (Rgb{237, 237, 237})) continue;
            if (y < 16)
                ++firstLine;
            else if (y < 34)
                ++secondLine;
        }
    }
    EXPECT_GT(firstLine, 10);
    EXPECT_GT(secondLine, 10);  // the line break starts a second line
}

}  // namespace
