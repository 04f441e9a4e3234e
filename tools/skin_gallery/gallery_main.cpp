// The skin gallery: builds every skinned control and painter on real windows
// from the installer's tables of its pages' controls (wizard/*_controls.h)
// and the pages' own placing rules, and saves a screenshot of each look
// (normal and hover, checked and unchecked, the progress bar at several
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
#include "tools/skin_gallery/gallery_window.h"
#include "tools/skin_gallery/screen_capture.h"
#include "wizard/control_layout.h"
#include "wizard/message_controls.h"
#include "wizard/options_controls.h"
#include "wizard/progress_controls.h"
#include "wizard/quit_controls.h"
#include "wizard/setup_controls.h"
#include "wizard/viewer_controls.h"
#include "wizard/welcome_controls.h"
#include "wizard/welcome_rules.h"

namespace {

// Every scene but the finish page opens at this point, so each scene's window covers the spot the
// one before it left.
constexpr int kX = 40, kY = 40;              // screen position of every scene's window
constexpr int kMargin = 12;                  // pixels of backdrop around each screenshot
constexpr wchar_t kTitle[] = L"kavrin_AMD";  // the viewer's title line

// Set once in wWinMain before RunGallery; Save appends "\name.bmp" to it, so it names a folder
// with no trailing backslash.
std::wstring g_folder;
// Names of the screenshots actually written, in order; wWinMain lists them in gallery.txt and
// exits 0 only when there are 21.
std::vector<std::wstring> g_written;

// Pumps messages for 150 ms first, so paints and redraws caused by the last Hover or Toggle reach
// the screen before capture. The capture is widened by kMargin on each side so the backdrop shows
// around cut corners. A failed capture is simply left out of g_written.
void Save(const GalleryWindow& window, const wchar_t* name) {
    PumpFor(150);
    RECT area = window.ScreenRect();
    InflateRect(&area, kMargin, kMargin);
    const std::wstring path = g_folder + L"\\" + name + L".bmp";
    if (CaptureScreenToBmp(area, path)) g_written.push_back(name);
}

// These send the mouse messages straight to the control without moving the cursor; nothing is
// repainted until the next Save pumps messages.
void Hover(const StaticSuperclass& control) { SendMessageW(control.hwnd(), WM_MOUSEHOVER, 0, 0); }
void Toggle(const StaticSuperclass& control) { SendMessageW(control.hwnd(), WM_LBUTTONUP, 0, 0); }

// ---------------------------------------------------------------- welcome --
struct WelcomeScene {
    // Declared before `window`, as are displayPath and displayPathSize, because the window's erase
    // handler reads them: members are built in declaration order and destroyed in reverse, so they
    // outlive the window.
    CFirstBkgnd background;
    wchar_t displayPath[260] = L"C:\\Program Files\\kavrin";
    // Zero until the constructor measures the text; the window is created hidden and shown only
    // after that, so its first erase already has the real size.
    SIZE displayPathSize = {};
    // Must precede `window`, whose initialiser reads its width and height.
    const PageSize size = WelcomePageSize(WelcomeLayout::Full);
    GalleryWindow window{kX, kY, size.width, size.height, [this](HDC dc) {
                             return background.OnEraseBackground(dc, displayPath, displayPathSize,
                                                                 L"(股票代码：000000)");
                         }};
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
            // The measured width decides the custom-install button's x below, so it must be taken
            // before that button is moved.
            GetTextExtentPoint32W(dc.get(), displayPath, lstrlenW(displayPath), &displayPathSize);
        }
        // The page creates them hidden and shows them later.
        CreateFromTable(page, WelcomeControls::kTable, WS_VISIBLE, logo, slogan, express, minimise, close, agreement,
                        link, custom);
        // The custom button's x depends on the folder text's width, so it is placed here rather
        // than by the table.
        MoveWindow(custom.hwnd(), CustomInstallButtonX(displayPathSize.cx), kCustomInstallButtonY,
                   kCustomInstallButtonWidth, kCustomInstallButtonHeight, TRUE);
        // Shown only after every child exists, so the first paint already includes them.
        window.Show();
    }
};

// ---------------------------------------------------------------- options --
struct OptionsScene {
    CSecondBkgnd background;
    GalleryWindow window{kX, kY, OptionsControls::kWidth, OptionsControls::kHeight,
                         [this](HDC dc) { return background.OnEraseBackground(dc); }};
    CAlphaImage logo;
    CPngButton minimise, close, install, browse, back;
    CCheckButton shortcuts, autorun;
    // The edit does not take ownership of a font sent by WM_SETFONT, so the scene holds it.
    FontHandle editFont = CreateSkinFont(kTextInstallTo, kFaceYaHei);
    HWND edit = nullptr;

    OptionsScene() {
        const HWND page = window.hwnd();
        // `edit` is the created edit's handle from here on; it is used just below.
        CreateFromTable(page, OptionsControls::kTable, 0, logo, minimise, close, install, browse, shortcuts, autorun,
                        SystemControl{edit, L"EDIT"}, back);
        SetWindowTextW(edit, L"C:\\Program Files\\kavrin");
        SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(editFont.get()), TRUE);
        window.Show();
    }
};

// --------------------------------------------------------------- progress --
struct ProgressScene {
    CThirdBkgnd background;
    // Declared before `window`, whose paint handler calls bar.Paint() after each WM_PAINT.
    ProgressBar bar;
    GalleryWindow window{kX,
                         kY,
                         ProgressControls::kWidth,
                         ProgressControls::kHeight,
                         [this](HDC dc) { return background.OnEraseBackground(dc, L"正在为您安装澈禾"); },
                         [this] { bar.Paint(); }};
    CAlphaImage logo, banner;
    CNormalImage endCap;
    CPercentStatic percent;

    ProgressScene() {
        const HWND page = window.hwnd();
        bar.Build(page);
        CreateFromTable(page, ProgressControls::kTable, 0, logo, banner, endCap, percent);
        // Starts at 0 so the start screenshot, which runs no ticks, shows a defined value.
        percent.SetPercent(0);
        window.Show();
    }

    // Calls Tick up to `ticks` times with `done` fixed at `finished` for the whole run; a Tick
    // that returns true ends the loop early. With {1000, true}, 1000 is only an upper bound.
    void Run(int ticks, bool finished) {
        const std::atomic<bool> done{finished};
        for (int i = 0; i < ticks; ++i) {
            if (bar.Tick(done, percent, endCap)) break;  // the end of progress
        }
    }
};

// ------------------------------------------------------- the small dialogs --
struct QuitScene {
    DialogBackground background;
    GalleryWindow window{kX, kY, kDialogShape.width, kDialogShape.height,
                         [this](HDC dc) { return background.OnEraseBackground(dc); }};
    CPngButton keepOn, quit;

    QuitScene() {
        ApplyWindowShape(window.hwnd(), kDialogShape);
        background.BuildQuitDlg(L"您确定取消安装澈禾吗？");
        CreateFromTable(window.hwnd(), QuitControls::kTable, 0, keepOn, quit);
        window.Show();
    }
};

// `question` picks the table: with yes and no, or with yes alone, in which case `no` is never
// created.
struct MessageScene {
    DialogBackground background;
    GalleryWindow window{kX, kY, kDialogShape.width, kDialogShape.height,
                         [this](HDC dc) { return background.OnEraseBackground(dc); }};
    FontHandle font = CreateSkinFont(kTextQuestion, kFaceYaHei);
    HWND label = nullptr;
    CPngButton yes, no;

    MessageScene(const wchar_t* text, bool question) {
        const HWND dialog = window.hwnd();
        ApplyWindowShape(dialog, kDialogShape);
        background.BuildCommonDlg();
        // The label is a plain STATIC; its green, transparent text comes from GalleryWindow's
        // WM_CTLCOLORSTATIC handling, and its font is set once it exists.
        const SystemControl message{label, L"STATIC", text};
        if (question) {
            CreateFromTable(dialog, MessageControls::kQuestionTable, 0, message, yes, no);
        } else {
            CreateFromTable(dialog, MessageControls::kNoticeTable, 0, message, yes);
        }
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        window.Show();
    }
};

// Where the finish page opens: centred over the progress page.
struct FinishScene {
    DialogBackground background;
    // Centred on the progress page's area: x = kX + (page width − dialog width) / 2. For example,
    // a 600-wide page and a 400-wide dialog give 40 + 100 = 140.
    GalleryWindow window{kX + (ProgressControls::kWidth - kFinishShape.width) / 2,
                         kY + (ProgressControls::kHeight - kFinishShape.height) / 2, kFinishShape.width,
                         kFinishShape.height, [this](HDC dc) { return background.OnEraseBackground(dc); }};

    // Not shown here: RunGallery first captures the screen under the dialog, then shows it.
    FinishScene() {
        ApplyWindowShape(window.hwnd(), kFinishShape);
        background.BuildFinishDlg();
    }
};

struct SetupScene {
    GalleryWindow window{kX, kY, SetupControls::kWidth, SetupControls::kHeight, [](HDC dc) {
                             DrawSetupDlgBackground(dc);
                             return LRESULT(0);
                         }};
    CPngButton close, start;
    CCheckButton2 shortcuts;

    SetupScene() {
        CreateFromTable(window.hwnd(), SetupControls::kTable, 0, close, start, shortcuts);
        window.Show();
    }
};

struct ViewerScene {
    GalleryWindow window{kX, kY, ViewerControls::kWidth, ViewerControls::kHeight,
                         [](HDC dc) { return DrawVertifyDlgBackground(dc); }};
    CAlphaImage errorPicture, titleIcon;
    CPngButton close;
    CMyStaticCtrl errorText1, errorText2, loadingText, titleText;
    CMyNormalTextButton refresh;

    ViewerScene() {
        CreateFromTable(window.hwnd(), ViewerControls::kTable, 0, errorPicture, titleIcon, close, errorText1,
                        errorText2, loadingText, ViewerTitle{titleText, kTitle}, refresh);
        window.Show();
    }

    // Swaps the loading text for the four error controls. Nothing is repainted until the next Save
    // pumps messages.
    void ShowError() {
        ShowWindow(loadingText.hwnd(), SW_HIDE);
        for (HWND shown : {errorText1.hwnd(), errorText2.hwnd(), refresh.hwnd(), errorPicture.hwnd()}) {
            ShowWindow(shown, SW_SHOW);
        }
    }
};

// A full-screen backdrop under the scenes, so cut corners show against it.
GalleryWindow* MakeBackdrop() {
    // 4000 by 4000 covers any screen size without reading the client area. The result 1 marks the
    // background as erased.
    auto* backdrop = new GalleryWindow(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), [](HDC dc) {
        FillSolid(dc, 0, 0, 4000, 4000, RGB(52, 58, 64));
        return LRESULT(1);
    });
    backdrop->Show();
    // The caller owns the returned window; RunGallery holds it in a unique_ptr for the whole run.
    return backdrop;
}

void RunGallery() {
    std::unique_ptr<GalleryWindow> backdrop(MakeBackdrop());
    // Lets the backdrop paint before the first scene opens over it.
    PumpFor(200);
    {
        // Each scene lives in its own block, so its window is destroyed before the next one opens
        // at the same place.
        WelcomeScene s;
        Save(s.window, L"01_welcome");
        Hover(s.express);
        Hover(s.close);
        Save(s.window, L"02_welcome_hover");
        Toggle(s.agreement);
        // The two hovered buttons are left again, so the third shot shows only the custom button
        // hovered and the agreement unchecked.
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
    // Each row builds a fresh ProgressScene, so the ticks count from zero for every shot instead
    // of adding up across rows.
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
        // What lies under the dialog before it appears; it is blended with the shown dialog below.
        BitmapHandle under(CaptureScreen(area));
        s.window.Show();
        Save(s.window, L"16_finish_opaque");
        // The finish page never gets more than 153 of 255 opaque.
        if (CaptureBlendedToBmp(area, under.get(), 153, g_folder + L"\\17_finish_153.bmp")) {
            // Added by hand: this file is written without Save, which is what otherwise records
            // each name.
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
    // Exactly one argument besides the program name is accepted; anything else ends with exit code
    // 64.
    if (args == nullptr || count != 2) return 64;
    g_folder = args[1];
    LocalFree(args);
    // The result is ignored: a folder that already exists is fine, and one that cannot be made
    // shows up as failed captures.
    CreateDirectoryW(g_folder.c_str(), nullptr);
    RunGallery();
    // The list of screenshots, one name a line, for the script to check.
    const std::wstring list = g_folder + L"\\gallery.txt";
    HANDLE file = CreateFileW(list.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    for (const std::wstring& name : g_written) {
        // Copies each UTF-16 unit into one byte, which keeps these names intact because they are
        // all ASCII.
        std::string line(name.begin(), name.end());
        line += "\n";
        DWORD written = 0;
        WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
    }
    CloseHandle(file);
    // 21 is the number of screenshot names RunGallery produces, 01 to 21; any missing one makes
    // the exit code 1.
    return g_written.size() == 21 ? 0 : 1;
}
