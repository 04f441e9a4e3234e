/*
 * Hosts the system WebBrowser control in a child window and acts as its client site, in-place site
 * and frame, event sink and service provider. Create makes the window, creates the control, sites
 * it, activates it in place, takes its IWebBrowser2 and connects to DWebBrowserEvents2; Close
 * undoes these steps in reverse. Invoke answers the download-control ambient property and filters
 * navigation: every address passes WebViewEvents::MayNavigate, and refused top-level loads end on
 * about:blank with OnNavigationRefused. Script and other URL actions go to
 * WebViewEvents::PolicyFor through the security manager that QueryService hands out. events_ is
 * shared by all these paths and is null before Create and after Close.
 */
#include "platform/browser_host.h"

#include <exdispid.h>
#include <mshtml.h>
#include <mshtmdid.h>

#include "platform/com_ptr.h"

namespace {

// The document of one frame's browser object, as DocumentComplete names it.
class FrameDocument final : public WebDocument {
public:
    explicit FrameDocument(IDispatch* frame) : frame_(frame) {}

    // Walks frame, IWebBrowser2, document, IHTMLDocument2, body, innerHTML. A failure at any step,
    // or a missing document or body, ends with html empty and false, so a caller never sees part
    // of a result.
    bool BodyInnerHtml(OwnedBstr& html) const override {
        html.reset();
        ComPtr<IWebBrowser2> browser;
        ComPtr<IDispatch> document;
        ComPtr<IHTMLDocument2> html2;
        ComPtr<IHTMLElement> body;
        if (frame_ == nullptr || FAILED(frame_->QueryInterface(IID_IWebBrowser2, browser.receive())) ||
            FAILED(browser->get_Document(reinterpret_cast<IDispatch**>(document.receive()))) || !document ||
            FAILED(document->QueryInterface(IID_IHTMLDocument2, html2.receive())) ||
            FAILED(html2->get_body(reinterpret_cast<IHTMLElement**>(body.receive()))) || !body ||
            FAILED(body->get_innerHTML(html.receive()))) {
            html.reset();
            return false;
        }
        return true;  // a null BSTR is an empty body
    }

private:
    IDispatch* frame_;  // borrowed for the event's duration
};

// The URL argument of DocumentComplete: a VARIANT by reference holding a
// BSTR (or the BSTR itself); "" when it is neither.
const wchar_t* UrlArgument(const VARIANT& argument) {
    // Unwraps one VT_BYREF | VT_VARIANT level first. An argument by reference to a variant that
    // holds VT_BSTR L"about:blank" therefore gives L"about:blank", and a null BSTR gives "".
    const VARIANT* value = &argument;
    if (value->vt == (VT_BYREF | VT_VARIANT) && value->pvarVal != nullptr) value = value->pvarVal;
    if (value->vt == VT_BSTR && value->bstrVal != nullptr) return value->bstrVal;
    if (value->vt == (VT_BYREF | VT_BSTR) && value->pbstrVal != nullptr && *value->pbstrVal != nullptr) {
        return *value->pbstrVal;
    }
    return L"";
}

// A VT_BYREF | VT_BOOL argument set to true (the events' Cancel).
void SetCancel(VARIANT& argument) {
    // Any other variant type is left as it is, so a malformed Cancel argument cancels nothing.
    if (argument.vt == (VT_BYREF | VT_BOOL) && argument.pboolVal != nullptr) *argument.pboolVal = VARIANT_TRUE;
}

// What the control may load and run (DLCTL_ flags, mshtmdid.h): pictures,
// scripts where the security manager lets them run (the events decide), no
// other active content and no frames.
constexpr LONG kDownloadControl = DLCTL_DLIMAGES | DLCTL_NO_JAVA | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS |
                                  DLCTL_NO_BEHAVIORS | DLCTL_NO_FRAMEDOWNLOAD;

// A VT_BOOL argument (or one by reference); `otherwise` when it is neither.
bool BoolArgument(const VARIANT& argument, bool otherwise) {
    // `otherwise` covers missing or mistyped arguments; the FileDownload handler passes false, so
    // an unreadable flag counts as a file and is cancelled.
    if (argument.vt == VT_BOOL) return argument.boolVal != VARIANT_FALSE;
    if (argument.vt == (VT_BYREF | VT_BOOL) && argument.pboolVal != nullptr) return *argument.pboolVal != VARIANT_FALSE;
    return otherwise;
}

// Null for any other type; IsInnerFrame(null) is false, so such an event is treated as one of the
// top-level browser.
IDispatch* DispatchArgument(const VARIANT& argument) {
    if (argument.vt == VT_DISPATCH) return argument.pdispVal;
    if (argument.vt == (VT_BYREF | VT_DISPATCH) && argument.ppdispVal != nullptr) return *argument.ppdispVal;
    return nullptr;
}

}  // namespace

bool BrowserHost::Create(HWND parent, const RECT& rect, int id, WebViewEvents* events) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof wc;
    // The class is registered only once per module; a later Create finds it through
    // GetClassInfoExW and reuses it.
    if (!GetClassInfoExW(instance, kClassName, &wc)) {
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        RegisterClassExW(&wc);  // a failure shows in CreateWindowExW
    }
    // Created without WS_VISIBLE, so the window stays hidden until the owner shows it.
    window_ = CreateWindowExW(0, kClassName, L"about:blank", WS_CHILD | WS_CLIPCHILDREN, rect.left, rect.top,
                              rect.right - rect.left, rect.bottom - rect.top, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (window_ == nullptr) return false;
    // events_ is set before the control is created and sited, so callbacks that arrive during
    // siting already see it.
    events_ = events;

    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(&control_)))) {
        // control_ is kept null on failure so a later Close skips the control; the window made
        // above stays.
        control_ = nullptr;
        return false;
    }
    IOleClientSite* site = this;
    RECT area = {};
    GetClientRect(window_, &area);
    // Siting comes before in-place activation, which gets this host as its site and the client
    // area as its place. Close releases whatever was gained before the failing step.
    if (FAILED(control_->SetClientSite(site)) ||
        FAILED(control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site, 0, window_, &area)) ||
        FAILED(control_->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&browser_)))) {
        Close();
        return false;
    }
    ComPtr<IConnectionPointContainer> points;
    // Event connection is optional: if Advise fails the point is released and Create still returns
    // true, and the control then runs with none of Invoke's navigation filtering.
    if (SUCCEEDED(control_->QueryInterface(IID_IConnectionPointContainer, points.receive())) &&
        SUCCEEDED(points->FindConnectionPoint(DIID_DWebBrowserEvents2, &eventPoint_)) &&
        FAILED(eventPoint_->Advise(static_cast<IDispatch*>(this), &eventCookie_))) {
        eventPoint_->Release();
        eventPoint_ = nullptr;
    }
    return true;
}

bool BrowserHost::Navigate(const wchar_t* url) {
    if (browser_ == nullptr) return false;
    OwnedBstr address(url);
    VARIANT none = {};  // VT_EMPTY: no flags, target, post data or headers
    // A null BSTR from OwnedBstr (no memory) returns false without navigating.
    return address.get() != nullptr && SUCCEEDED(browser_->Navigate(address.get(), &none, &none, &none, &none));
}

bool BrowserHost::HasElementById(const wchar_t* id) {
    if (browser_ == nullptr) return false;
    ComPtr<IDispatch> document;
    ComPtr<IHTMLDocument3> html3;
    ComPtr<IHTMLElement> element;
    OwnedBstr name(id);
    // True only when a document is loaded and it holds an element with this id; any failure along
    // the chain gives false.
    return SUCCEEDED(browser_->get_Document(reinterpret_cast<IDispatch**>(document.receive()))) && document &&
           SUCCEEDED(document->QueryInterface(IID_IHTMLDocument3, html3.receive())) && name.get() != nullptr &&
           SUCCEEDED(html3->getElementById(name.get(), reinterpret_cast<IHTMLElement**>(element.receive()))) && element;
}

void BrowserHost::Close() {
    // The event connection is cut first, so no event reaches events_ or a half-released browser_
    // while the rest is torn down.
    if (eventPoint_ != nullptr) {
        eventPoint_->Unadvise(eventCookie_);
        eventPoint_->Release();
        eventPoint_ = nullptr;
    }
    if (browser_ != nullptr) {
        browser_->Release();
        browser_ = nullptr;
    }
    if (control_ != nullptr) {
        // Closing without saving and then clearing the site lets the control drop its references
        // to this host; browserLeft_ keeps the count that Release reports.
        control_->Close(OLECLOSE_NOSAVE);
        control_->SetClientSite(nullptr);
        browserLeft_ = control_->Release();
        control_ = nullptr;
    }
    events_ = nullptr;
}

HRESULT BrowserHost::QueryInterface(REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    // Hands out the host's bases by interface; IInternetSecurityManager is not among them and is
    // given only through QueryService.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite) {
        *object = static_cast<IOleInPlaceSite*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *object = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
        *object = static_cast<IDispatch*>(this);
    } else if (iid == IID_IServiceProvider) {
        *object = static_cast<IServiceProvider*>(this);
    } else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ++references_;
    return S_OK;
}

HRESULT BrowserHost::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    // No moniker and no container: the out pointers are cleared so the control never reads stale
    // values.
    if (moniker != nullptr) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT BrowserHost::GetContainer(IOleContainer** container) {
    if (container != nullptr) *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT BrowserHost::GetWindow(HWND* window) {
    if (window == nullptr) return E_POINTER;
    *window = window_;
    return S_OK;
}

HRESULT BrowserHost::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document, LPRECT position,
                                      LPRECT clip, LPOLEINPLACEFRAMEINFO frameInfo) {
    if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr || frameInfo == nullptr) {
        return E_POINTER;
    }
    *frame = this;
    ++references_;
    *document = nullptr;  // the frame is the only in-place UI window
    // Position and clip are both the host window's client area, and the frame has no accelerators.
    GetClientRect(window_, position);
    *clip = *position;
    frameInfo->fMDIApp = FALSE;
    frameInfo->hwndFrame = window_;
    frameInfo->haccel = nullptr;
    frameInfo->cAccelEntries = 0;
    return S_OK;
}

HRESULT BrowserHost::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT BrowserHost::QueryService(REFGUID service, REFIID iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Only the Internet security manager service, asked for by its own IID, is answered; any other
    // pair gives E_NOINTERFACE with *object null.
    if (service != SID_SInternetSecurityManager || iid != IID_IInternetSecurityManager) return E_NOINTERFACE;
    *object = static_cast<IInternetSecurityManager*>(this);
    ++references_;
    return S_OK;
}

HRESULT BrowserHost::ProcessUrlAction(LPCWSTR url, DWORD action, BYTE* policy, DWORD policyBytes, BYTE*, DWORD, DWORD,
                                      DWORD) {
    // Without events nothing is allowed but what the zone allows anyway.
    const UrlPolicy answer =
        events_ != nullptr ? events_->PolicyFor(url != nullptr ? url : L"", action) : UrlPolicy::Default;
    // Default, or a policy buffer smaller than a DWORD, returns INET_E_DEFAULT_ACTION, leaving the
    // decision to the zone settings.
    if (answer == UrlPolicy::Default || policy == nullptr || policyBytes < sizeof(DWORD)) {
        return INET_E_DEFAULT_ACTION;
    }
    const DWORD value = answer == UrlPolicy::Allow ? URLPOLICY_ALLOW : URLPOLICY_DISALLOW;
    CopyMemory(policy, &value, sizeof value);
    // Allow writes URLPOLICY_ALLOW and returns S_OK; Disallow writes URLPOLICY_DISALLOW and
    // returns S_FALSE.
    return answer == UrlPolicy::Allow ? S_OK : S_FALSE;
}

bool BrowserHost::IsInnerFrame(IDispatch* frame) const {
    ComPtr<IUnknown> reported, top;
    // COM identity is the IUnknown pointer: the reported frame is inner only when its IUnknown
    // differs from the top browser's.
    return frame != nullptr && browser_ != nullptr &&
           SUCCEEDED(frame->QueryInterface(IID_IUnknown, reported.receive())) &&
           SUCCEEDED(browser_->QueryInterface(IID_IUnknown, top.receive())) && reported.get() != top.get();
}

void BrowserHost::StopRefused(IDispatch* frame) {
    // An inner frame is stopped alone, so the top page stays shown and nothing is reported.
    if (IsInnerFrame(frame)) {
        ComPtr<IWebBrowser2> inner;
        if (SUCCEEDED(frame->QueryInterface(IID_IWebBrowser2, inner.receive()))) inner->Stop();
        return;
    }
    if (browser_ != nullptr) browser_->Stop();
    // At the top level the page is replaced with about:blank and the refusal is reported.
    Navigate(L"about:blank");
    if (events_ != nullptr) events_->OnNavigationRefused();
}

HRESULT BrowserHost::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*, UINT*) {
    // The ambient download-control property is answered with kDownloadControl; every other id is
    // taken as an event.
    if (id == DISPID_AMBIENT_DLCONTROL) {
        if (result == nullptr) return E_POINTER;
        result->vt = VT_I4;
        result->lVal = kDownloadControl;
        return S_OK;
    }
    // The events' arguments come last first: rgvarg[0] is the last one.
    const UINT count = parameters != nullptr ? parameters->cArgs : 0;
    VARIANT* arguments = count != 0 ? parameters->rgvarg : nullptr;
    switch (id) {
        case DISPID_BEFORENAVIGATE2:  // (frame, url, flags, target, post data, headers, cancel)
            // Seven arguments in reverse, so arguments[5] is the URL and arguments[6] the frame. A
            // refusal sets Cancel in arguments[0], and with no events every navigation is refused.
            if (count == 7 && (events_ == nullptr || !events_->MayNavigate(UrlArgument(arguments[5])))) {
                SetCancel(arguments[0]);
                // A cancelled page shows nothing new: say so, or the viewer
                // waits for it for ever.
                if (!IsInnerFrame(DispatchArgument(arguments[6])) && events_ != nullptr) {
                    events_->OnNavigationRefused();
                }
            }
            break;
        case DISPID_NAVIGATECOMPLETE2:  // (frame, url): the address reached, after any redirect
            // The address reached after any redirect is checked again: arguments[0] is the URL and
            // arguments[1] the frame.
            if (count == 2 && (events_ == nullptr || !events_->MayNavigate(UrlArgument(arguments[0])))) {
                StopRefused(DispatchArgument(arguments[1]));
            }
            break;
        case DISPID_FILEDOWNLOAD:  // (active document, cancel): a file to save, not a page to show
            // arguments[1] is the active-document flag; when it is false the download is a file to
            // save, and it is cancelled.
            if (count == 2 && !BoolArgument(arguments[1], false)) SetCancel(arguments[0]);
            break;
        case DISPID_NEWWINDOW2:  // (new browser, cancel)
            // Every request for a new window is cancelled, so nothing opens outside this host.
            if (count == 2) SetCancel(arguments[0]);
            break;
        case DISPID_NEWWINDOW3:  // (new browser, cancel, flags, context url, url)
            // Five arguments in reverse put Cancel, the second argument, at arguments[3].
            if (count == 5) SetCancel(arguments[3]);
            break;
        case DISPID_DOCUMENTCOMPLETE:  // (frame, url)
            // Without events nothing is checked or reported.
            if (count >= 2 && events_ != nullptr) {
                IDispatch* frame = DispatchArgument(arguments[1]);
                const wchar_t* url = UrlArgument(arguments[0]);
                if (!events_->MayNavigate(url)) {
                    StopRefused(frame);
                    break;
                }
                // The frame is only borrowed, so the document is valid only within
                // OnDocumentComplete.
                const FrameDocument document(frame);
                events_->OnDocumentComplete(url, document);
            }
            break;
        default:
            break;
    }
    // Every event, known or not, gets S_OK.
    return S_OK;
}
