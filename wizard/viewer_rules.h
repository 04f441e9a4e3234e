// What the agreement viewer makes of a completed document, decided without a
// window. Portable.
#pragma once

#include "platform/url_policy.h"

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

// Whether scripts may run in a document at `url` (the page itself or a
// frame) while the viewer shows `page`: only in documents of the page's own
// origin (as ViewerMayNavigate compares them), and only when that origin is
// https, so nobody on the way can have changed the script. The host's blank
// page, the browser's own pages and everything else run none.
bool ViewerMayRunScripts(const char16_t* page, const char16_t* url);

// What the viewer's browser answers when it asks whether it may take the
// URL action `action` (URLACTION_*, urlmon.h) for a document at `url`:
// scripts (0x1400-0x15FF) as ViewerMayRunScripts; never an ActiveX control's
// download or run (0x1000-0x13FF), Java (0x1C00-0x1CFF and the applet tag,
// 0x1605), a behaviour (0x2000-0x20FF) or anything of the shell: a file
// download, a verb, a program started (0x1800-0x18FF). Any other action is
// left to the browser's default for the address's zone.
UrlPolicy ViewerUrlPolicy(const char16_t* page, const char16_t* url, unsigned long action);

// Input that would open the browser's context menu: the right mouse button,
// and the menu key or Shift+F10 (`key` is the message's virtual-key code;
// F10 is taken with or without Shift).
bool IsContextMenuInput(unsigned message, unsigned long long key);
