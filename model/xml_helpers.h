// Reading and writing the child elements and typed attributes of the XML
// forms of rules and report definitions.
#pragma once

#include <cstdint>
#include <string>

#include "model/xml_interface.h"
#include "platform/win/guid.h"
#include "platform/xmldom/xmlintf.h"

namespace xml {

// Lets the object load from the parent's first child element of its element
// name; nothing changes when there is none.
void ReadChild(Interface& object, const IXMLNode& parent);
// Appends a child element of the object's element name and lets the object
// save into it, when the object has content.
void WriteChild(const Interface& object, IXMLNode parent);

// Appends numbered children (list ids) to one parent element.
class ChildNodes {
public:
    explicit ChildNodes(IXMLNode parent) : parent_(std::move(parent)) {}

    // A child element of that name whose value is the number in decimal;
    // nothing without a parent or a name.
    void Add(const std::wstring& name, std::uint64_t value);

private:
    IXMLNode parent_;
};

// Whether the node is an element (not a text, comment or other node).
bool IsElement(const IXMLNode& node);

// Typed reads of an attribute that the element has. A text that does not
// convert raises EVariantTypeCastError naming the attribute and the element.
bool ReadBool(const IXMLNode& node, const std::wstring& name);
std::int32_t ReadInt(const IXMLNode& node, const std::wstring& name);
std::uint32_t ReadUInt32(const IXMLNode& node, const std::wstring& name);
double ReadDouble(const IXMLNode& node, const std::wstring& name);
// A GUID in registry form; any other text raises EConvertError.
GUID ReadGuid(const IXMLNode& node, const std::wstring& name);
// The attribute's text.
std::wstring ReadText(const IXMLNode& node, const std::wstring& name);

// The registry form of a GUID: "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::wstring GuidText(const GUID& guid);

}  // namespace xml
