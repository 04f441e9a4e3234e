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
