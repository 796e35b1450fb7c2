// Conversion between wide texts (UTF-32 wchar_t) and the UTF-8 byte texts of
// file names, JSON and the terminal. Bad input never throws: a malformed byte
// sequence becomes U+FFFD, an invalid code point becomes "?".
#pragma once

#include <string>
#include <string_view>

namespace win {

// UTF-8 bytes to a wide text.
std::wstring FromUtf8(std::string_view text);

// A wide text to UTF-8 bytes.
std::string ToUtf8(std::wstring_view text);

} // namespace win
