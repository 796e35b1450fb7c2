#include "platform/xls/xlsx_anchors.h"

#include "platform/vcl/system.h"
#include "platform/win/utf8.h"

#include <zip.h>

#include <memory>
#include <string_view>
#include <vector>

namespace xlsw {

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what)
{
    throw EFileStreamError(L"Cannot anchor the pictures of \"" + win::FromUtf8(path) + L"\": " + win::FromUtf8(what) + L".");
}

// One anchor as one-cell anchor, or "" when it is not a picture's two-cell
// anchor of the expected form.
std::string OneCellAnchor(std::string_view anchor)
{
    const std::size_t open_end = anchor.find('>');
    const std::size_t to = anchor.find("<xdr:to>");
    const std::size_t to_end = anchor.find("</xdr:to>");
    const std::size_t ext = anchor.find("<a:ext ", to_end == std::string_view::npos ? 0 : to_end);
    if (open_end == std::string_view::npos || to == std::string_view::npos || to_end == std::string_view::npos ||
        to_end < to || ext == std::string_view::npos)
        return "";
    const std::size_t ext_end = anchor.find("/>", ext);
    if (ext_end == std::string_view::npos)
        return "";
    // <a:ext cx=".." cy=".."/> of the picture's frame is the anchor's extent.
    const std::string_view size = anchor.substr(ext + 7, ext_end - ext - 7);
    std::string out = "<xdr:oneCellAnchor>";
    out.append(anchor.substr(open_end + 1, to - open_end - 1));
    out += "<xdr:ext ";
    out.append(size);
    out += "/>";
    const std::size_t after_to = to_end + std::string_view("</xdr:to>").size();
    const std::string_view closing = "</xdr:twoCellAnchor>";
    out.append(anchor.substr(after_to, anchor.size() - after_to - closing.size()));
    out += "</xdr:oneCellAnchor>";
    return out;
}

}  // namespace

std::string OneCellAnchors(const std::string& drawing)
{
    const std::string_view open = "<xdr:twoCellAnchor", close = "</xdr:twoCellAnchor>";
    std::string out;
    out.reserve(drawing.size());
    std::size_t from = 0;
    for (std::size_t at; (at = drawing.find(open, from)) != std::string::npos;) {
        const std::size_t end = drawing.find(close, at);
        if (end == std::string::npos)
            break;
        const std::string_view anchor(drawing.data() + at, end + close.size() - at);
        // Only pictures: a chart or a shape keeps its anchor.
        std::string replaced = anchor.find("<xdr:pic>") != std::string_view::npos ? OneCellAnchor(anchor) : "";
        out.append(drawing, from, at - from);
        if (replaced.empty())
            out.append(anchor);
        else
            out += replaced;
        from = end + close.size();
    }
    out.append(drawing, from, std::string::npos);
    return out;
}

void AnchorPicturesByExtent(const std::string& path)
{
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), 0, &code);
    if (!zip)
        Fail(path, "the file is no workbook");
    auto discard = [](zip_t* z) { zip_discard(z); };
    std::unique_ptr<zip_t, decltype(discard)> guard(zip, discard);
    // The buffers are read when the archive is closed.
    std::vector<std::unique_ptr<std::string>> parts;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t info;
        if (zip_stat_index(zip, index, 0, &info) != 0 || !(info.valid & ZIP_STAT_NAME) || !(info.valid & ZIP_STAT_SIZE))
            Fail(path, zip_strerror(zip));
        const std::string_view name = info.name;
        if (!name.starts_with("xl/drawings/drawing") || !name.ends_with(".xml"))
            continue;
        std::string drawing(static_cast<std::size_t>(info.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, index, 0);
        const zip_int64_t read = file ? zip_fread(file, drawing.data(), drawing.size()) : -1;
        if (file)
            zip_fclose(file);
        if (read != static_cast<zip_int64_t>(drawing.size()))
            Fail(path, "a drawing cannot be read");
        parts.push_back(std::make_unique<std::string>(OneCellAnchors(drawing)));
        zip_source_t* source = zip_source_buffer(zip, parts.back()->data(), parts.back()->size(), 0);
        if (!source || zip_file_replace(zip, index, source, 0) != 0) {
            if (source)
                zip_source_free(source);
            Fail(path, zip_strerror(zip));
        }
    }
    if (zip_close(zip) != 0)
        Fail(path, zip_strerror(zip));
    guard.release();
}

}  // namespace xlsw
