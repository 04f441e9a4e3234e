// Writes manifest_data.cpp: the definitions of Manifest, Offers, OfferText and
// Settings declared in startup/install_manifest.h.
#pragma once

#include <string>

#include "tools/manifest_compiler/manifest_model.h"

std::string emit_source(const ManifestModel& model);

// A C string literal whose bytes are exactly `bytes`. Every byte >= 0x80, every
// non-printable byte, '"', '\\' and '?' (no trigraphs) is a 3-digit octal
// escape: unlike \x, an octal escape never swallows the characters after it.
std::string c_string_literal(const std::string& bytes);

// A u"..." literal for a UTF-8 text: \u and \U escapes for non-ASCII.
std::string u16_string_literal(const std::string& utf8);
