// The agreement viewer's web view as a script, for the tests and the tour:
// Wine here has no HTML engine, so the system browser never completes a
// page; this view completes whatever document the caller hands it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "platform/web_view.h"

// A document body handed to the viewer; null: unreadable.
class ScriptedDocument final : public WebDocument {
public:
    explicit ScriptedDocument(const wchar_t* body) : body_(body) {}
    bool BodyInnerHtml(OwnedBstr& html) const override {
        html.reset();
        if (body_ == nullptr) return false;
        *html.receive() = SysAllocString(body_);
        return true;
    }

private:
    const wchar_t* body_;
};

// The web view as a script: a plain child window, the addresses it was sent
// to, the element ids asked for, and an approval mark the test sets.
class ScriptedView final : public WebView {
public:
    bool Create(HWND parent, const RECT& rect, int id, WebViewEvents* events) override {
        events_ = events;
        window_ = CreateWindowExW(0, L"STATIC", L"scripted page", WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  nullptr, nullptr);
        return window_ != nullptr;
    }
    HWND window() const override { return window_; }
    bool Navigate(const wchar_t* url) override {
        navigations.push_back(url);
        return true;
    }
    bool HasElementById(const wchar_t* id) override {
        lookups.push_back(id);
        return approved && std::wstring(id) == L"verifysuccess";
    }
    // Whether the viewer lets the browser load `url`, as the browser asks
    // before each navigation.
    bool Asks(const wchar_t* url) const { return events_->MayNavigate(url); }
    // The browser cancelled or stopped a top-level navigation the viewer
    // refused, as platform/browser_host.h reports it.
    void Refuse() const { events_->OnNavigationRefused(); }
    // The viewer's answer to the browser's question about a URL action.
    UrlPolicy Policy(const wchar_t* url, unsigned long action) const { return events_->PolicyFor(url, action); }
    // A completed document, as the browser would report it.
    void Complete(const wchar_t* url, const wchar_t* body) const {
        const ScriptedDocument document(body);
        events_->OnDocumentComplete(url, document);
    }

    std::vector<std::wstring> navigations;
    std::vector<std::wstring> lookups;
    bool approved = false;

private:
    HWND window_ = nullptr;
    WebViewEvents* events_ = nullptr;
};
