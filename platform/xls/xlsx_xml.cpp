#include "platform/xls/xlsx_xml.h"

#include "platform/xls/xls_errors.h"

namespace xlsx {

namespace {

std::string_view StripPrefix(const char* name)
{
    const std::string_view full = name;
    const size_t colon = full.find(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// Elements and attributes counted from the markup: every start tag opens
// with "<" and every attribute has its "=", so the count is an upper bound
// of what the parsed tree holds.
std::size_t MarkupItems(const std::string& bytes)
{
    std::size_t items = 0;
    const std::size_t size = bytes.size();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = bytes[i];
        items += c == '=' || (c == '<' && (i + 1 == size || bytes[i + 1] != '/'));
    }
    return items;
}

}  // namespace

void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& partName)
{
    // The parsed tree takes some fifty bytes per element and attribute, and
    // a cell of an inflated part may take as few as four bytes: bounding
    // the items keeps a small hostile workbook from taking gigabytes.
    if (MarkupItems(bytes) > kMaxMarkupItems)
        throw EXLSReadError("The workbook part \"" + partName + "\" is too large to read: it holds more than " +
                            std::to_string(kMaxMarkupItems) + " elements and attributes.");
    // Keep the text of a lone white-space run: a cell may hold just " ".
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    const pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size(), options);
    if (!result)
        throw EXLSReadError("The workbook part \"" + partName + "\" is not well-formed XML (" +
                            result.description() + " at byte " + std::to_string(result.offset) + ").");
    if (!doc.document_element())
        throw EXLSReadError("The workbook part \"" + partName + "\" holds no XML element.");
}

std::string_view LocalName(const pugi::xml_node& node)
{
    return StripPrefix(node.name());
}

std::string_view LocalName(const pugi::xml_attribute& attribute)
{
    return StripPrefix(attribute.name());
}

pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && LocalName(child) == localName)
            return child;
    return pugi::xml_node();
}

}  // namespace xlsx
