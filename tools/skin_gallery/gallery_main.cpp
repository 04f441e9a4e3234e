// The skin gallery: builds every skinned control and painter on real windows
// the way the installer's pages place them, and saves a screenshot of each
// look (normal and hover, checked and unchecked, the progress bar at several
// ticks, each dialog with its cut-corner region) as BMP files.
//
//   kavrin_skin_gallery.exe <output folder>
//
// scripts/lib/gallery.sh runs it under Wine and turns the files into PNG.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "skin/check_button.h"
#include "skin/dialog_backgrounds.h"
#include "skin/fade_curve.h"
#include "tools/skin_gallery/gallery_window.h"
#include "tools/skin_gallery/screen_capture.h"
#include "skin/image_controls.h"
#include "skin/my_static_ctrl.h"
#include "skin/page_backgrounds.h"
#include "skin/percent_static.h"
#include "skin/png_button.h"
#include "skin/progress_bar.h"
#include "skin/skin_catalog.h"
#include "skin/skin_font.h"
#include "skin/text_button.h"
#include "skin/window_shape.h"

namespace {

constexpr int kX = 40, kY = 40;  // screen position of every scene's window
constexpr int kMargin = 12;      // pixels of backdrop around each screenshot
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
constexpr DWORD kClickable = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

std::wstring g_folder;
std::vector<std::wstring> g_written;

void Save(const GalleryWindow& window, const wchar_t* name) {
    PumpFor(150);
    RECT area = window.ScreenRect();
    InflateRect(&area, kMargin, kMargin);
    const std::wstring path = g_folder + L"\\" + name + L".bmp";
    if (CaptureScreenToBmp(area, path)) g_written.push_back(name);
}

void Hover(const StaticSuperclass& control) { SendMessageW(control.hwnd(), WM_MOUSEHOVER, 0, 0); }
void Toggle(const StaticSuperclass& control) { SendMessageW(control.hwnd(), WM_LBUTTONUP, 0, 0); }

// ---------------------------------------------------------------- welcome --
struct WelcomeScene {
    CFirstBkgnd background;
    wchar_t displayPath[260] = L"C:\\Program Files\\kavrin";
    SIZE displayPathSize = {};
    GalleryWindow window{kX, kY, 550, 400,
                         [this](HDC dc) { return background.OnEraseBackground(dc, displayPath, displayPathSize); }};
    CAlphaImage logo, slogan;
    CPngButton express, minimise, close, custom;
    CCheckButton agreement;
    CTextButton link;

    WelcomeScene() {
        const HWND page = window.hwnd();
        {
            // The page measures the folder text with the 12-pixel font.
            WindowDc dc(page);
            const FontHandle font = CreateSkinFont(kTextLabel, kFaceYaHei);
            SelectionScope selection(dc.get(), font.get());
            GetTextExtentPoint32W(dc.get(), displayPath, lstrlenW(displayPath), &displayPathSize);
        }
        logo.Create(page, RECT{13, 13, 233, 48}, L"LOGO", kShown, 0, 1000, kPicLogo);
        slogan.Create(page, RECT{155, 97, 395, 170}, L"NOTICE", kShown, 0, 1000, kPicWelcomeNotice);
        express.Create(page, RECT{174, 193, 378, 259}, L"PngButton", kClickable, 0, 2000, kPicExpressInstall);
        minimise.Create(page, RECT{480, 13, 510, 33}, L"minisizeButton", kClickable, 0, 2001, kPicMinimiseStrip);
        close.Create(page, RECT{510, 13, 540, 33}, L"closeButton", kClickable, 0, 2002, kPicCloseStrip);
        agreement.Create(page, RECT{16, 368, 106, 385}, L"checkButton", kClickable, 0, 2004, L"已阅读并同意");
        link.Create(page, RECT{111, 368, 163, 385}, L"protocol", kClickable, 0, 2005);
        const int x = displayPathSize.cx / 2 + 244;
        custom.Create(page, RECT{x, 280, x + 73, 304}, L"customInstall", kClickable, 0, 2003, kPicCustomInstall);
        window.Show();
    }
};

// ---------------------------------------------------------------- options --
struct OptionsScene {
    CSecondBkgnd background;
    GalleryWindow window{kX, kY, 550, 400, [this](HDC dc) { return background.OnEraseBackground(dc); }};
    CAlphaImage logo;
    CPngButton minimise, close, install, browse, back;
    CCheckButton shortcuts, autorun;
    FontHandle editFont = CreateSkinFont(16, kFaceYaHei);
    HWND edit = nullptr;

    OptionsScene() {
        const HWND page = window.hwnd();
        logo.Create(page, RECT{13, 13, 233, 48}, L"LOGO", kShown, 0, 1000, kPicLogo);
        minimise.Create(page, RECT{480, 13, 510, 33}, L"minisizeButton", kClickable, 0, 2001, kPicMinimiseStrip);
        close.Create(page, RECT{510, 13, 540, 33}, L"minisizeButton", kClickable, 0, 2002, kPicCloseStrip);
        install.Create(page, RECT{350, 230, 494, 278}, L"installButton", kClickable, 0, 2008, kPicNextStep);
        browse.Create(page, RECT{421, 145, 497, 177}, L"installButton", kClickable, 0, 2007, kPicBrowse);
        shortcuts.Create(page, RECT{105, 215, 240, 230}, L"quicklaunch", kClickable, 0, 2010, L"自动创建快捷方式");
        autorun.Create(page, RECT{105, 240, 240, 255}, L"autorun", kClickable, 0, 2009, L"开机自动运行");
        edit = CreateWindowExW(0, L"EDIT", L"C:\\Program Files\\kavrin", kShown | ES_AUTOHSCROLL, 118, 152, 294, 23,
                               page, reinterpret_cast<HMENU>(2006), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(editFont.get()), TRUE);
        back.Create(page, RECT{20, 360, 70, 384}, L"backButton", kClickable, 0, 2011, kPicBack);
        window.Show();
    }
};

// --------------------------------------------------------------- progress --
struct ProgressScene {
    CThirdBkgnd background;
    ProgressBar bar;
    GalleryWindow window{
        kX, kY, 550, 400, [this](HDC dc) { return background.OnEraseBackground(dc); }, [this] { bar.Paint(); }};
    CAlphaImage logo, banner;
    CNormalImage endCap;
    CPercentStatic percent;
    int fadeStep = 0;

    ProgressScene() {
        const HWND page = window.hwnd();
        bar.Build(page);
        logo.Create(page, RECT{13, 13, 233, 48}, L"LOGO", kShown, 0, 1000, kPicLogo);
        banner.Create(page, RECT{30, 100, 500, 270}, L"LOGO", kShown, 0, 1000, kPicProgressBanner);
        endCap.Create(page, RECT{519, 341, 524, 354}, L"progress", WS_CHILD, 0, 1000);
        endCap.Build(kPicFillRightEnd, 5, 13);
        percent.Create(page, RECT{25, 270, 82, 310}, L"percentStatic", kShown, 0);
        percent.SetPercent(0);
        window.Show();
    }

    void Run(int ticks, bool finished) {
        const std::atomic<bool> done{finished};
        for (int i = 0; i < ticks && fadeStep == 0; ++i) {
            bar.Tick(done, percent, endCap, fadeStep);
            if (IsWindowVisible(endCap.hwnd())) break;  // the end of progress
        }
        KillTimer(window.hwnd(), FADE_OUT_HIDE_TIMER);
    }
};

// ------------------------------------------------------- the small dialogs --
struct QuitScene {
    DialogBackground background;
    GalleryWindow window{kX, kY, 300, 150, [this](HDC dc) { return background.OnEraseBackground(dc); }};
    CPngButton keepOn, quit;

    QuitScene() {
        ApplyWindowShape(window.hwnd(), kDialogShape);
        background.BuildQuitDlg();
        keepOn.Create(window.hwnd(), RECT{70, 80, 142, 106}, L"continue", kClickable, 0, 1, kPicContinueButton);
        quit.Create(window.hwnd(), RECT{160, 80, 232, 106}, L"quit", kClickable, 0, 2, kPicQuitButton);
        window.Show();
    }
};

struct MessageScene {
    DialogBackground background;
    GalleryWindow window{kX, kY, 300, 150, [this](HDC dc) { return background.OnEraseBackground(dc); }};
    FontHandle font = CreateSkinFont(kTextQuestion, kFaceYaHei);
    CPngButton yes, no;

    MessageScene(const wchar_t* text, bool question) {
        const HWND dialog = window.hwnd();
        ApplyWindowShape(dialog, kDialogShape);
        background.BuildCommonDlg();
        HWND label = CreateWindowExW(0, L"STATIC", text, kShown | SS_CENTER, 30, 25, 240, 65, dialog,
                                     reinterpret_cast<HMENU>(1001), GetModuleHandleW(nullptr), nullptr);
        if (question) {
            yes.Create(dialog, RECT{70, 100, 142, 126}, L"continue", kClickable, 0, 1, kPicYesButton);
            no.Create(dialog, RECT{160, 100, 232, 126}, L"quit", kClickable, 0, 2, kPicNoButton);
        } else {
            yes.Create(dialog, RECT{114, 100, 186, 126}, L"continue", kClickable, 0, 1, kPicOkButton);
        }
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        window.Show();
    }
};

struct FinishScene {
    DialogBackground background;
    GalleryWindow window{kX + 122, kY + 153, 306, 93, [this](HDC dc) { return background.OnEraseBackground(dc); }};

    FinishScene() {
        ApplyWindowShape(window.hwnd(), kFinishShape);
        background.BuildFinishDlg();
    }
};

struct SetupScene {
    GalleryWindow window{kX, kY, 400, 300, [](HDC dc) {
                             DrawSetupDlgBackground(dc);
                             return LRESULT(0);
                         }};
    CPngButton close, start;
    CCheckButton2 shortcuts;

    SetupScene() {
        const HWND dialog = window.hwnd();
        close.Create(dialog, RECT{370, 1, 399, 30}, L"closeButton", kClickable, 0, 7, kPicSetupClose);
        start.Create(dialog, RECT{127, 200, 273, 246}, L"startButton", kClickable, 0, 6, kPicSetupStart);
        shortcuts.Create(dialog, RECT{116, 260, 289, 276}, L"autorun", kClickable, 0, 2009,
                         L"生成桌面图标和任务栏图标");
        window.Show();
    }
};

struct ViewerScene {
    GalleryWindow window{kX, kY, 450, 300, [](HDC dc) { return DrawVertifyDlgBackground(dc); }};
    CAlphaImage errorPicture, titleIcon;
    CPngButton close;
    CMyStaticCtrl errorText1, errorText2, loadingText, titleText;
    CMyNormalTextButton refresh;

    ViewerScene() {
        const HWND viewer = window.hwnd();
        const COLORREF grey = RGB(113, 113, 113);
        errorPicture.Create(viewer, RECT{180, 92, 249, 182}, L"237237237", WS_CHILD, 0, 0, kPicViewerError);
        titleIcon.Create(viewer, RECT{8, 8, 28, 28}, L"237237237", kShown, 0, 0, kPicViewerIcon);
        close.Create(viewer, RECT{420, 8, 450, 27}, L"closeButton", kClickable, 0, 2002, kPicCloseStrip);
        errorText1.Create(viewer, RECT{100, 190, 250, 208}, L"网络不给力，页面无法显示。", WS_CHILD | SS_NOTIFY, 0, 12,
                          grey);
        errorText2.Create(viewer, RECT{280, 190, 340, 208}, L"或稍后再试", WS_CHILD | SS_NOTIFY, 0, 12, grey);
        loadingText.Create(viewer, RECT{150, 143, 290, 163}, L"正在加载页面，请稍等。。。", kClickable, 0, 12, grey);
        titleText.Create(viewer, RECT{33, 10, 140, 25}, L"kavrin_AMD", kClickable, 0, 12, kLinkGreen);
        refresh.Create(viewer, RECT{254, 192, 278, 210}, L"protocol", WS_CHILD | SS_NOTIFY, 0, 5002);
        window.Show();
    }

    void ShowError() {
        ShowWindow(loadingText.hwnd(), SW_HIDE);
        for (HWND shown : {errorText1.hwnd(), errorText2.hwnd(), refresh.hwnd(), errorPicture.hwnd()}) {
            ShowWindow(shown, SW_SHOW);
        }
    }
};

// A full-screen backdrop under the scenes, so cut corners show against it.
GalleryWindow* MakeBackdrop() {
    auto* backdrop = new GalleryWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), [](HDC dc) {
        FillSolid(dc, 0, 0, 4000, 4000, RGB(52, 58, 64));
        return LRESULT(1);
    });
    backdrop->Show();
    return backdrop;
}

void RunGallery() {
    std::unique_ptr<GalleryWindow> backdrop(MakeBackdrop());
    PumpFor(200);
    {
        WelcomeScene s;
        Save(s.window, L"01_welcome");
        Hover(s.express);
        Hover(s.close);
        Save(s.window, L"02_welcome_hover");
        Toggle(s.agreement);
        SendMessageW(s.express.hwnd(), WM_MOUSELEAVE, 0, 0);
        SendMessageW(s.close.hwnd(), WM_MOUSELEAVE, 0, 0);
        Hover(s.custom);
        Save(s.window, L"03_welcome_unchecked");
    }
    {
        OptionsScene s;
        Save(s.window, L"04_options");
        Hover(s.install);
        Hover(s.browse);
        Hover(s.back);
        Hover(s.minimise);
        Save(s.window, L"05_options_hover");
        Toggle(s.autorun);
        Save(s.window, L"06_options_unchecked");
    }
    const struct {
        int ticks;
        bool finished;
        const wchar_t* name;
    } progress[] = {
        {0, false, L"07_progress_start"},      {60, false, L"08_progress_tick060"},
        {150, false, L"09_progress_tick150"},  {400, false, L"10_progress_holding94"},
        {1000, true, L"11_progress_complete"},
    };
    for (const auto& p : progress) {
        ProgressScene s;
        s.Run(p.ticks, p.finished);
        Save(s.window, p.name);
    }
    {
        QuitScene s;
        Save(s.window, L"12_quit");
        Hover(s.quit);
        Save(s.window, L"13_quit_hover");
    }
    {
        MessageScene s(L"文件夹已经存在\n是否覆盖原有内容", true);
        Save(s.window, L"14_message_question");
    }
    {
        MessageScene s(L"磁盘空间不够\n请选择其它安装路径\n确保磁盘有20M的空间", false);
        Hover(s.yes);
        Save(s.window, L"15_message_notice_hover");
    }
    {
        FinishScene s;
        PumpFor(200);  // the backdrop repaints where the last dialog was
        RECT area = s.window.ScreenRect();
        InflateRect(&area, kMargin, kMargin);
        BitmapHandle under(CaptureScreen(area));
        s.window.Show();
        Save(s.window, L"16_finish_opaque");
        // The finish page never gets more than 153 of 255 opaque.
        if (CaptureBlendedToBmp(area, under.get(), 153, g_folder + L"\\17_finish_153.bmp")) {
            g_written.push_back(L"17_finish_153");
        }
    }
    {
        SetupScene s;
        Save(s.window, L"18_setup_checked");
        Toggle(s.shortcuts);
        Hover(s.start);
        Hover(s.close);
        Save(s.window, L"19_setup_unchecked_hover");
    }
    {
        ViewerScene s;
        Save(s.window, L"20_viewer_loading");
        s.ShowError();
        Save(s.window, L"21_viewer_error");
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 2) return 64;
    g_folder = args[1];
    LocalFree(args);
    CreateDirectoryW(g_folder.c_str(), nullptr);
    RunGallery();
    // The list of screenshots, one name a line, for the script to check.
    const std::wstring list = g_folder + L"\\gallery.txt";
    HANDLE file = CreateFileW(list.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    for (const std::wstring& name : g_written) {
        std::string line(name.begin(), name.end());
        line += "\n";
        DWORD written = 0;
        WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
    }
    CloseHandle(file);
    return g_written.size() == 21 ? 0 : 1;
}
