#include "platform/xls/xlsx_font_charset.h"

#include "platform/vcl/system.h"
#include "platform/win/utf8.h"

#include <zip.h>

#include <memory>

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
        if (end == std::string::npos)
            break;
        out.append(styles, from, at - from);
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
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &code);
    if (!zip)
        Fail(path, "the file is no workbook");
    auto discard = [](zip_t* z) { zip_discard(z); };
    std::unique_ptr<zip_t, decltype(discard)> guard(zip, discard);
    const char* part = "xl/styles.xml";
    zip_stat_t info;
    const zip_int64_t index = zip_name_locate(zip, part, 0);
    if (index < 0 || zip_stat_index(zip, static_cast<zip_uint64_t>(index), 0, &info) != 0)
        Fail(path, "the workbook has no styles");
    std::string styles(static_cast<std::size_t>(info.size), '\0');
    zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(index), 0);
    const zip_int64_t read = file ? zip_fread(file, styles.data(), styles.size()) : -1;
    if (file)
        zip_fclose(file);
    if (read != static_cast<zip_int64_t>(styles.size()))
        Fail(path, "the styles cannot be read");
    // The buffer is read when the archive is closed.
    const std::string rewritten = Unmark(styles);
    zip_source_t* source = zip_source_buffer(zip, rewritten.data(), rewritten.size(), 0);
    if (!source || zip_file_replace(zip, static_cast<zip_uint64_t>(index), source, 0) != 0) {
        if (source)
            zip_source_free(source);
        Fail(path, zip_strerror(zip));
    }
    if (zip_close(zip) != 0)
        Fail(path, zip_strerror(zip));
    guard.release();
}

}  // namespace xlsw
