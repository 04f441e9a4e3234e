// FirstMainDlg, the welcome page: the express install, the way to the custom
// install, the agreement box and link, the install folder shortened to fit,
// and the progress subscribers' window (MSG_SUBSCRIBE, MSG_UNSUBSCRIBE).
//
// Created modeless on the main thread by the wizard's flow
// (wizard/wizard_flow.h), which also says what each of its steps leads to.
// It registers itself with the thread's message loop as a filter (so the
// dialog manager sees its keys) and as an idle handler. It stays alive,
// hidden while another page is in front, until the process ends; every end
// of the wizard ends the process from inside a page.
#pragma once

#include <windows.h>

#include "engine/install_manifest.h"
#include "engine/install_run.h"
#include "platform/message_loop.h"
#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/check_button.h"
#include "skin/fade.h"
#include "skin/image_controls.h"
#include "skin/page_backgrounds.h"
#include "skin/png_button.h"
#include "skin/skin_catalog.h"
#include "skin/text_button.h"
#include "wizard/agreement_gate.h"
#include "wizard/shorten_path.h"
#include "wizard/skinned_dialog.h"
#include "wizard/welcome_controls.h"
#include "wizard/wizard_run.h"

class FirstMainDlg : public SkinnedDialog<FirstMainDlg>, public MessageFilter, public IdleHandler {
public:
    static constexpr int kTemplateId = KAVRIN_DLG_WELCOME;
    using enum WelcomeControls::ControlId;
    // The pictures the page draws before its first paint (CreateControls and
    // the page background), which the driver has decoded ahead.
    static constexpr int kPictures[] = {kPicPageBackground, kPicLogo,       kPicWelcomeNotice, kPicExpressInstall,
                                        kPicMinimiseStrip,  kPicCloseStrip, kPicCheckGlyphs,   kPicCustomInstall};

    // The page's run starts as the build's defaults with the configured
    // folder (wizard/wizard_run.h).
    FirstMainDlg() : run_(FirstWizardRun()) {}

    bool PreTranslateMessage(MSG& message) override;
    bool OnIdle(int idleCount) override;

protected:
    // The window title as its name, the install folder as shown as its value.
    bool Describe(AccessibleFacts& facts) override { return DescribePage(facts, nullptr, displayPath_); }

private:
    friend SkinnedDialog;  // calls the handlers below
    HWND MainAction() const { return express_.hwnd(); }
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();
    void CreateControls();
    void ShowControls();
    void ComputeDisplayPath();
    void PlaceCustomInstallButton();
    void OnShowWindow(WPARAM wParam, LPARAM lParam);
    bool OnClick(LPARAM id);
    void ExpressInstall();
    void CustomInstall();
    void OpenAgreement();
    void ConfirmCancel();
    void OnTimer(UINT_PTR id);
    void ShowFullLayout();

    CFirstBkgnd background_;
    // The page's run: its folder is the one shown (an earlier installation's
    // once the page has looked); committed with express or custom. Back from
    // the options page it is still what this page committed.
    InstallRun run_;
    HWND viewer_ = nullptr;  // the agreement viewer; null in a build without one
    CAlphaImage logo_, slogan_;
    CPngButton express_, minimise_, close_, custom_;
    CCheckButton agreement_;
    CTextButton agreementLink_;
    PageFade fade_;
    // The install folder as shown (UTF-16, shortened with "\...\") and its
    // size in pixels in the 12-pixel font; drawn by the background painter.
    wchar_t displayPath_[kDisplayPathUnits] = {};
    SIZE displayPathSize_ = {};
    // The status the process ends with when the page ends it at its start:
    // the creation parameter, 0.
    UINT creationParameter_ = 0;
};
