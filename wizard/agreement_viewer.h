// VertifyDlg, the user-agreement viewer: a child dialog of the welcome page
// that shows the agreement page (ProtocolPageUrl) in an embedded web view and
// watches it, once a second, for an element with id "verifysuccess". When
// that appears it posts MSG_VERIFIED to the welcome page, which then shows
// its own controls; its close button, once the cancel is confirmed, posts
// MSG_QUIT_NOW, which ends the process.
//
// Three looks: loading (the loading notice), page shown (the web view), and
// error (the browser's own error page was loaded: a notice with a refresh
// link). Failures to create the web view or to navigate are not reported:
// the loading notice then stays.
//
// The page runs in the elevated installer: the viewer keeps the browser on
// the agreement page's origin (no other address, also where a server's
// redirect leads; no new windows or file downloads), lets scripts run only
// in documents of that https origin and no ActiveX, Java or behaviours
// anywhere (platform/browser_host.h asks it), and takes the right button and
// the menu keys away from it, so it shows no context menu. A page it refuses
// to go to gives the error look with its refresh link.
//
// Created with the welcome page, on the main thread; a message filter and
// idle handler of that thread's loop, like the page.
#pragma once

#include <windows.h>

#include "platform/browser_host.h"
#include "platform/message_loop.h"
#include "platform/web_view.h"
#include "platform/window_base.h"
#include "resources/resource_ids.h"
#include "skin/image_controls.h"
#include "skin/my_static_ctrl.h"
#include "skin/png_button.h"
#include "skin/text_button.h"
#include "wizard/agreement_gate.h"
#include "wizard/skinned_dialog.h"
#include "wizard/viewer_controls.h"

class VertifyDlg : public SkinnedDialog<VertifyDlg>, public MessageFilter, public IdleHandler, private WebViewEvents {
public:
    static constexpr int kTemplateId = KAVRIN_DLG_AGREEMENT_VIEWER;
    using enum ViewerControls::ControlId;
    static constexpr UINT_PTR kApprovalTimer = 5000;
    static constexpr UINT kApprovalPeriodMs = 1000;

    // `view` stands in for the system's web browser (the tests script a
    // document with it); null uses the browser.
    explicit VertifyDlg(WebView* view = nullptr) : view_(view != nullptr ? view : &browser_) {}

    // Creates the viewer, hidden, as a child of the welcome page `page`.
    HWND Create(HWND page) { return CreateModeless(page, kTemplateId); }

    bool PreTranslateMessage(MSG& message) override;
    bool OnIdle(int idleCount) override;

private:
    friend SkinnedDialog;  // calls the handlers below
    bool OnPageMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    void Initialise();
    void CreateControls(const wchar_t* title);
    void ShowLoading();
    void ShowError();
    void ShowPage();
    void NavigateToAgreement();
    void CheckApproval();
    bool OnClick(LPARAM id);
    void OnDocumentComplete(const wchar_t* url, const WebDocument& document) override;
    bool MayNavigate(const wchar_t* url) override;
    void OnNavigationRefused() override;
    UrlPolicy PolicyFor(const wchar_t* url, unsigned long action) override;

    CAlphaImage errorPicture_, titleIcon_;
    CPngButton close_;
    CMyStaticCtrl errorText1_, errorText2_, loading_, title_;
    CMyNormalTextButton refresh_;
    BrowserHost browser_;
    WebView* view_;
};
