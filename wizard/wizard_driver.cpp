#include "wizard/wizard_driver.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "engine/install_manifest.h"
#include "engine/usage_report.h"
#include "platform/common_controls.h"
#include "skin/picture_prefetch.h"
#include "wizard/message_dialog.h"
#include "wizard/welcome_page.h"
#include "wizard/wizard_flow.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr wchar_t SINGLE_INSTANCE_MUTEX[] = L"OnlyOneRUR";

// The show command the process was started with.
int StartShowCommand() {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
}

int RunDriver() {
    // Held, never closed, for the life of the process: while it exists a
    // second wizard refuses to start. A mutex that cannot be made at all
    // does not stop this one.
    const HANDLE instance = CreateMutexW(nullptr, FALSE, SINGLE_INSTANCE_MUTEX);
    if (instance != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(instance);
        ShowNotice(Product.TextAlreadyRunning);
        return 0;
    }
    // The welcome page's pictures are decoded while the reporting tool runs.
    PrefetchSkinPictures(FirstMainDlg::kPictures);
    ReportUsageEvent("Ver", Manifest.StartInstallEvent);

    return RunWelcomePage(StartShowCommand());
}

}  // namespace

int RunWizard() {
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // One call with a null window and message 0, as the window library does
    // on start-up, so user32 has set up this thread before the first window.
    DefWindowProcW(nullptr, 0, 0, 0);
    InitCommonControlClasses(ICC_BAR_CLASSES);
    const int result = RunDriver();
    if (SUCCEEDED(com)) CoUninitialize();
    return result;
}
