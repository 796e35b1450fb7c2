/*
 * Carries a font's character set through the workbook library inside the font name, and moves it
 * into an element of its own afterwards. NameWithCharset makes the marked name before the workbook
 * is written; WriteFontCharsets then runs on the finished file, where Unmark edits the text of the
 * styles part.
 */
#include "platform/xls/xlsx_font_charset.h"

#include "platform/vcl/system.h"
#include "platform/win/utf8.h"
#include "platform/xls/xlsx_part_rewrite.h"

#include <string_view>

namespace xlsw {

namespace {

// Font names of the workbook never hold a line of this form.
constexpr const char* kMarker = " ~charset~";

[[noreturn]] void Fail(const std::string& path, const std::string& what)
{
    throw EFileStreamError(L"Cannot write the font character sets of \"" + win::FromUtf8(path) + L"\": " +
                           win::FromUtf8(what) + L".");
}

// <name val="Tahoma ~charset~238"/> becomes <name val="Tahoma"/><charset val="238"/>.
std::string Unmark(const std::string& styles)
{
    std::string out;
    out.reserve(styles.size());
    std::size_t from = 0;
    for (std::size_t at; (at = styles.find(kMarker, from)) != std::string::npos;) {
        const std::size_t digits = at + std::char_traits<char>::length(kMarker);
        const std::size_t end = styles.find("\"/>", digits);
        // A marker with no end of its element after it stops the pass, and the rest is copied as
        // it stands.
        if (end == std::string::npos)
            break;
        out.append(styles, from, at - from);
        // This writes the end of the name element itself, so the search goes on behind the three
        // characters that ended the old one.
        out += "\"/><charset val=\"" + styles.substr(digits, end - digits) + "\"/>";
        from = end + 3;
    }
    out.append(styles, from, std::string::npos);
    return out;
}

}  // namespace

std::string NameWithCharset(const std::string& name, std::uint8_t charset)
{
    return name + kMarker + std::to_string(charset);
}

void WriteFontCharsets(const std::string& path)
{
    const int rewritten = RewriteParts(
        path, L"write the font character sets", [](std::string_view name) { return name == "xl/styles.xml"; }, Unmark);
    if (rewritten == 0)
        Fail(path, "the workbook has no styles");
}

}  // namespace xlsw
