// What a page's browser is told when it asks whether a document may take a
// URL action (URLACTION_*, urlmon.h: run scripts, ActiveX controls, Java,
// download files...). Portable: no Windows header.
#pragma once

// Default leaves it to the browser's rule for the zone of the address.
enum class UrlPolicy { Default, Allow, Disallow };
