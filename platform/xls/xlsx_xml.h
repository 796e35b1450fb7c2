// XML helpers shared by the readers of workbook parts.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace xlsx {

// Parses a part into doc; malformed XML throws EXLSReadError naming the part.
void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& partName);

// The element or attribute name without its namespace prefix: generators
// differ in the prefixes they use ("sheet", "x:sheet").
std::string_view LocalName(const pugi::xml_node& node);
std::string_view LocalName(const pugi::xml_attribute& attribute);

// The first child element with that local name, or an empty node.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName);

}  // namespace xlsx
