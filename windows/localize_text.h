// The translation rule of window texts: a text that survives the trip to the
// ANSI code page and back is a key, and the host's text for it is shown.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

// The host's text (get_text; no answer gives an empty text) when the text
// is a key, else the text itself.
std::wstring LocalizeHostText(std::int32_t plugin, const std::wstring& text);

} // namespace vcl
