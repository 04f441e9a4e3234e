// The web view on the system's WebBrowser control: a child window of class
// "AtlAxWin90" (window text "about:blank") that the control lives in, in
// place, and the few OLE container objects the control asks its host for:
// client site, in-place site, in-place frame, the event sink of its
// DWebBrowserEvents2, and a security manager offered through the site's
// IServiceProvider.
//
// Events: BeforeNavigate2 asks the events whether to go on; since a server's
// redirect raises no BeforeNavigate2, NavigateComplete2 and DocumentComplete
// ask again with the address reached, and stop what the events refuse (the
// top-level page is then sent to "about:blank" and the events told, a
// refused document is not passed on); NewWindow2, NewWindow3 and
// FileDownload are cancelled.
//
// The same IDispatch answers the control's ambient properties: its
// download control says no Java, ActiveX controls, behaviours or frames. The
// security manager asks the events about every URL action: which documents
// may run scripts (the viewer: its page's own https origin only), and that
// ActiveX, Java, behaviours and file downloads are refused.
//
// The control is reached through COM only (CoCreateInstance of
// CLSID_WebBrowser): its DLL is not one of Windows' KnownDLLs and must never
// be imported statically. The host offers the page no scripting bridge: no
// window.external, no document host UI handler; a page approves only through
// an element id that the viewer looks up.
//
// The container objects are this object itself (one reference count for all
// of them); they are not allocated and not deleted through Release, so the
// host must outlive the control: Close (called by the destructor at the
// latest) disconnects and releases it.
#pragma once

#include <windows.h>
#include <exdisp.h>
#include <ocidl.h>
#include <oleidl.h>
#include <servprov.h>
#include <urlmon.h>

#include "platform/web_view.h"

class BrowserHost final : public WebView,
                          private IOleClientSite,
                          private IOleInPlaceSite,
                          private IOleInPlaceFrame,
                          private IDispatch,
                          private IServiceProvider,
                          private IInternetSecurityManager {
public:
    static constexpr wchar_t kClassName[] = L"AtlAxWin90";

    BrowserHost() = default;
    ~BrowserHost() { Close(); }
    BrowserHost(const BrowserHost&) = delete;
    BrowserHost& operator=(const BrowserHost&) = delete;

    bool Create(HWND parent, const RECT& rect, int id, WebViewEvents* events) override;
    HWND window() const override { return window_; }
    bool Navigate(const wchar_t* url) override;
    bool HasElementById(const wchar_t* id) override;

    // Disconnects the event sink, closes the control and releases every
    // reference to it. The host window stays (its parent destroys it).
    void Close();

    // For the tests: the references the control holds on this host's own
    // objects now (0 once it let go of all of them), and what the host's last
    // release of the control left (0: the control was destroyed; the value
    // stays 0 when no control was made).
    ULONG SiteReferences() const { return references_; }
    ULONG BrowserReferencesAfterClose() const { return browserLeft_; }
    // The sink the control sends its events to and asks for its ambient
    // properties and services, as the control sees it.
    IDispatch* EventSink() { return this; }

private:
    // IUnknown (one for all the objects).
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override { return --references_; }

    // IOleClientSite.
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow (of both the in-place site and the frame).
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite.
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                               LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: no tool space, menus or
    // accelerators of ours.
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the event sink.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                                     UINT*) override;

    // IServiceProvider: the security manager below, nothing else.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override;

    // IInternetSecurityManager: ProcessUrlAction asks the events; the rest
    // is the browser's default.
    HRESULT STDMETHODCALLTYPE SetSecuritySite(IInternetSecurityMgrSite*) override { return INET_E_DEFAULT_ACTION; }
    HRESULT STDMETHODCALLTYPE GetSecuritySite(IInternetSecurityMgrSite**) override { return INET_E_DEFAULT_ACTION; }
    HRESULT STDMETHODCALLTYPE MapUrlToZone(LPCWSTR, DWORD*, DWORD) override { return INET_E_DEFAULT_ACTION; }
    HRESULT STDMETHODCALLTYPE GetSecurityId(LPCWSTR, BYTE*, DWORD*, DWORD_PTR) override {
        return INET_E_DEFAULT_ACTION;
    }
    HRESULT STDMETHODCALLTYPE ProcessUrlAction(LPCWSTR url, DWORD action, BYTE* policy, DWORD policyBytes, BYTE*, DWORD,
                                               DWORD, DWORD) override;
    HRESULT STDMETHODCALLTYPE QueryCustomPolicy(LPCWSTR, REFGUID, BYTE**, DWORD*, BYTE*, DWORD, DWORD) override {
        return INET_E_DEFAULT_ACTION;
    }
    HRESULT STDMETHODCALLTYPE SetZoneMapping(DWORD, LPCWSTR, DWORD) override { return INET_E_DEFAULT_ACTION; }
    HRESULT STDMETHODCALLTYPE GetZoneMappings(DWORD, IEnumString**, DWORD) override { return INET_E_DEFAULT_ACTION; }

    // Whether `frame` (an event's browser object) is a frame inside the page
    // rather than the top-level browser; one that cannot be told counts as
    // the top level.
    bool IsInnerFrame(IDispatch* frame) const;
    // Stops what `frame` loads; for the top level also sends it to
    // "about:blank" and tells the events.
    void StopRefused(IDispatch* frame);

    HWND window_ = nullptr;
    WebViewEvents* events_ = nullptr;
    IOleObject* control_ = nullptr;           // owned reference
    IWebBrowser2* browser_ = nullptr;         // owned reference
    IConnectionPoint* eventPoint_ = nullptr;  // owned reference, while the sink is connected
    DWORD eventCookie_ = 0;
    ULONG references_ = 0;
    ULONG browserLeft_ = 0;
};
