// XML helpers shared by the readers of workbook parts.
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace xlsx {

// The most elements and attributes a part read as a tree may hold (the
// workbook and relationship parts; sheets stream instead).
constexpr std::size_t kMaxMarkupItems = 6000000;

// Parses a part into doc; malformed XML, or more than kMaxMarkupItems
// elements and attributes, throws EXLSReadError naming the part.
void ParseXml(pugi::xml_document& doc, const std::string& bytes, const std::string& partName);

// The element or attribute name without its namespace prefix: generators
// differ in the prefixes they use ("sheet", "x:sheet").
std::string_view LocalName(const pugi::xml_node& node);
std::string_view LocalName(const pugi::xml_attribute& attribute);

// The first child element with that local name, or an empty node.
pugi::xml_node Child(const pugi::xml_node& node, std::string_view localName);

}  // namespace xlsx
