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

}  // namespace

void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& partName)
{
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
