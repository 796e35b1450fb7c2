/*
 * Makes two-cell picture anchors in drawing XML into one-cell anchors by text search, without an
 * XML parser. OneCellAnchors copies the part from anchor to anchor and hands each one that holds a
 * picture to OneCellAnchor, which gives the new text, or an empty string that means the old anchor
 * stays byte for byte. AnchorPicturesByExtent applies this to the drawing parts of a workbook file
 * through RewriteParts.
 */
#include "platform/xls/xlsx_anchors.h"

#include "platform/xls/xlsx_part_rewrite.h"

#include <string_view>

namespace xlsw {

namespace {

// One anchor as one-cell anchor, or "" when it is not a picture's two-cell
// anchor of the expected form.
std::string OneCellAnchor(std::string_view anchor)
{
    const std::size_t open_end = anchor.find('>');
    const std::size_t to = anchor.find("<xdr:to>");
    const std::size_t to_end = anchor.find("</xdr:to>");
    // The extent must follow the lower corner, so the search starts at that corner's end tag.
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
    // Keeps the upper corner with its offsets; the attributes of the old opening tag go with that
    // tag.
    out.append(anchor.substr(open_end + 1, to - open_end - 1));
    out += "<xdr:ext ";
    out.append(size);
    out += "/>";
    const std::size_t after_to = to_end + std::string_view("</xdr:to>").size();
    const std::string_view closing = "</xdr:twoCellAnchor>";
    // The subtraction holds because the caller cuts each anchor so that it ends with this closing
    // tag.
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
        // An anchor without an end stops the pass, and the rest of the part is copied unchanged
        // below.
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
    RewriteParts(
        path, L"anchor the pictures",
        [](std::string_view name) { return name.starts_with("xl/drawings/drawing") && name.ends_with(".xml"); },
        OneCellAnchors);
}

}  // namespace xlsw
