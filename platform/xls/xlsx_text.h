// Texts of workbook cells as the reader keeps them: UTF-8, in which a lone
// UTF-16 surrogate (a "_xD800_" escape) is written as its own three bytes so
// that every wide character survives the way back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace xlsx {

// The most UTF-16 units a workbook cell can hold.
constexpr std::size_t kMaxCellText = 32767;

// Appends the code point (surrogates included) as UTF-8.
void AppendUtf8(std::string& out, char32_t code);
// The wide text of stored UTF-8.
std::wstring WideFromUtf8(std::string_view utf8);
// The stored UTF-8 of a wide text.
std::string Utf8FromWide(const std::wstring& wide);
// The UTF-16 units of stored UTF-8: a character beyond U+FFFF counts two.
std::size_t Utf16Length(std::string_view utf8);

// The text with its "_xHHHH_" escapes decoded: workbooks write characters
// XML cannot hold that way (a carriage return is "_x000D_"), and "_x005F_"
// escapes a literal underscore.
std::string DecodeEscapes(std::string_view utf8);

// Without leading and trailing spaces, tabs and line breaks.
std::string_view Trimmed(std::string_view text);

}  // namespace xlsx
