/*
 * Moves objects and typed values between C++ and XML elements. ReadChild and WriteChild find or
 * create the child element and leave its contents to the object's own Load and Save. The typed
 * readers, apart from ReadText, hand a small conversion to Converted, which fetches the attribute
 * and adds its place to a conversion error.
 */
#include "model/xml_helpers.h"

namespace xml {

namespace {

// Runs a conversion of an attribute's value; its failure names the attribute
// and the element, so that a user can find the place in the file.
template <typename Convert>
auto Converted(const IXMLNode& node, const std::wstring& name, Convert convert)
{
    // Fetched outside the try block, so an error from the lookup itself passes on without the
    // added names.
    OleVariant value = node.Attributes(name);
    try {
        return convert(value);
    } catch (const EConvertError& error) {
        throw EVariantTypeCastError(error.Message() + L" (the attribute \"" + name + L"\" of the element \"" +
                                    node.NodeName() + L"\")");
    }
}

}  // namespace

void ReadChild(Interface& object, const IXMLNode& parent)
{
    if (IXMLNode child = parent.ChildNodes().FindNode(object.ElementName()))
        object.Load(child);
}

void WriteChild(const Interface& object, IXMLNode parent)
{
    if (!object.HasContent())
        return;
    // An element without a name would make the whole file unreadable.
    std::wstring name = object.ElementName();
    if (!name.empty())
        object.Save(parent.AddChild(name, -1));
}

void ChildNodes::Add(const std::wstring& name, std::uint64_t value)
{
    if (!parent_ || name.empty())
        return;
    parent_.AddChild(name, -1).SetNodeValue(OleVariant(value));
}

bool IsElement(const IXMLNode& node)
{
    std::wstring name = node.NodeName();
    // Text and comment nodes have DOM names such as "#text" and "#comment"; the empty check comes
    // first so that name[0] is a real character.
    return !name.empty() && name[0] != L'#';
}

bool ReadBool(const IXMLNode& node, const std::wstring& name)
{
    return Converted(node, name, [](const OleVariant& value) { return value.ToBool(); });
}

std::int32_t ReadInt(const IXMLNode& node, const std::wstring& name)
{
    return Converted(node, name, [](const OleVariant& value) { return value.ToInt(); });
}

std::uint32_t ReadUInt32(const IXMLNode& node, const std::wstring& name)
{
    return Converted(node, name, [](const OleVariant& value) { return value.ToUInt32(); });
}

double ReadDouble(const IXMLNode& node, const std::wstring& name)
{
    return Converted(node, name, [](const OleVariant& value) { return value.ToDouble(); });
}

GUID ReadGuid(const IXMLNode& node, const std::wstring& name)
{
    return Converted(node, name, [](const OleVariant& value) {
        std::wstring text = value.ToText();
        GUID guid;
        // Thrown inside the lambda, so Converted catches it and adds the attribute and element
        // names.
        if (CLSIDFromString(text.c_str(), &guid) != S_OK)
            throw EConvertError(L"'" + text + L"' is not a valid GUID value");
        return guid;
    });
}

std::wstring ReadText(const IXMLNode& node, const std::wstring& name)
{
    return node.Attributes(name).ToText();
}

std::wstring GuidText(const GUID& guid)
{
    // Two braces, four hyphens, 32 hex digits and the terminating zero: 2 + 4 + 32 + 1 = 39.
    wchar_t buffer[39];
    StringFromGUID2(guid, buffer, 39);
    return buffer;
}

}  // namespace xml
