// The embedded web view as the agreement viewer sees it: a child window that
// shows one page, navigates, reports each completed document with its URL,
// hands out the completed document's body text and looks up elements by id.
// platform/browser_host.h implements it with the system's WebBrowser control;
// the tests script a document through the same interface.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include "platform/url_policy.h"

// Owns one BSTR (oleaut32) and frees it once; empty while it holds none.
class OwnedBstr {
public:
    OwnedBstr() = default;
    explicit OwnedBstr(const wchar_t* text) : text_(SysAllocString(text)) {}
    ~OwnedBstr() { reset(); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;

    BSTR get() const { return text_; }
    // For calls that hand out a new string.
    BSTR* receive() {
        reset();
        return &text_;
    }
    void reset() {
        SysFreeString(text_);  // a null BSTR is allowed
        text_ = nullptr;
    }

private:
    BSTR text_ = nullptr;
};

// The document a completion event names, valid only during that event.
class WebDocument {
public:
    // The inner HTML of the document's body into `html` (a null BSTR for an
    // empty body); false (with `html` empty) when the document, its body or
    // the text is unavailable.
    virtual bool BodyInnerHtml(OwnedBstr& html) const = 0;

protected:
    ~WebDocument() = default;
};

class WebViewEvents {
public:
    // A document finished loading. `url` is its address (never null; empty
    // when the browser gave none).
    virtual void OnDocumentComplete(const wchar_t* url, const WebDocument& document) = 0;
    // The view is about to load `url` (never null) in itself or one of its
    // frames; false cancels it. Asked again with the address a navigation
    // reached (a server's redirect raises no new question) and with each
    // completed document's: a false then stops it, and a document so reached
    // is not reported complete. A page's requests for new windows and its
    // file downloads are always cancelled, without asking.
    virtual bool MayNavigate(const wchar_t* url) = 0;
    // The view cancelled or stopped a navigation of its own top-level page
    // (not of a frame) because MayNavigate said no: what it shows is not the
    // page that was asked for.
    virtual void OnNavigationRefused() = 0;
    // The browser asks whether a document at `url` may take the URL action
    // `action` (platform/url_policy.h).
    virtual UrlPolicy PolicyFor(const wchar_t* url, unsigned long action) = 0;

protected:
    ~WebViewEvents() = default;
};

class WebView {
public:
    // Creates the view hidden as child `id` of `parent` in `rect` (parent
    // client pixels) and connects `events`. False when the view cannot be
    // made; window() may still name its (empty) host window then, and every
    // other operation fails quietly.
    virtual bool Create(HWND parent, const RECT& rect, int id, WebViewEvents* events) = 0;
    // The view's own child window (shown and hidden by the caller); null
    // before Create or when even that window could not be made.
    virtual HWND window() const = 0;
    // Starts loading `url` in the view; false when the view refused it.
    virtual bool Navigate(const wchar_t* url) = 0;
    // True when the view's current top-level document has an element whose
    // id is `id`.
    virtual bool HasElementById(const wchar_t* id) = 0;

protected:
    ~WebView() = default;
};
