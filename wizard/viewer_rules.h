// What the agreement viewer makes of a completed document, decided without a
// window. Portable.
#pragma once

enum class ViewerAfterDocument {
    Unchanged,  // the host's initial "about:blank", or no body text to read
    Error,      // the browser's own error page: show the refresh link
    Shown,      // any other page: show it
};

// `url` is the completed document's address, `bodyHtml` its body's inner
// HTML (null when it could not be read).
ViewerAfterDocument ViewerStateAfterDocument(const char16_t* url, const char16_t* bodyHtml);

// Whether the viewer's browser may load `target` while it shows the
// agreement page `page`: an address of the page's own origin (the same
// scheme, host and port, letter case aside, nothing else before the path),
// the host's "about:blank", or the browser's own error pages
// ("res://ieframe.dll/..."). Anything else a page links or redirects to
// stays unloaded inside the elevated installer.
bool ViewerMayNavigate(const char16_t* page, const char16_t* target);

// Input that would open the browser's context menu: the right mouse button,
// and the menu key or Shift+F10 (`key` is the message's virtual-key code;
// F10 is taken with or without Shift).
bool IsContextMenuInput(unsigned message, unsigned long long key);
