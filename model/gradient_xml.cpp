// The XML forms of rule colours, gradient points and gradients.
#include <cwctype>
#include <charconv>

#include "model/predicate_color.h"
#include "model/predicate_gradient.h"
#include "model/xml_helpers.h"

namespace predicate {

namespace {

// The number at the start of the text, as scanf's "%lf" reads it, but always
// with "." as decimal point; 0 when the text starts with no number.
double ScanNumber(const std::wstring& text)
{
    std::string ascii;
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(text[i]))
        ++i;
    for (; i < text.size() && text[i] > 0 && text[i] < 0x80; ++i)
        ascii.push_back(static_cast<char>(text[i]));
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    if (begin != end && *begin == '-' && ascii.data() != begin)
        return 0.0;  // "+-1"
    auto [ptr, ec] = std::from_chars(begin, end, value);
    return ec == std::errc() ? value : 0.0;
}

// Six decimals with "." as decimal point, whatever the user's locale.
std::wstring FixedText(double value)
{
    char buffer[512];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return std::wstring(buffer, ec == std::errc() ? ptr : buffer);
}

}  // namespace

void Color::Load(IXMLNode node)
{
    predicate::Color loaded = *this;
    if (node.HasAttribute(L"Color"))
        loaded.Color = xml::ReadUInt32(node, L"Color");
    if (node.HasAttribute(L"WithChildren"))
        loaded.WithChildren = xml::ReadBool(node, L"WithChildren");
    *this = loaded;
}

void Color::Save(IXMLNode node) const
{
    if (Color != NoColor)
        node.SetAttribute(L"Color", OleVariant(Color));
    if (!WithChildren)
        node.SetAttribute(L"WithChildren", OleVariant(false));
}

void Point::Load(IXMLNode node)
{
    Point loaded = *this;
    if (node.HasAttribute(L"Color"))
        loaded.Color = xml::ReadUInt32(node, L"Color");
    if (node.HasAttribute(L"Value"))
        loaded.Value = ScanNumber(xml::ReadText(node, L"Value"));
    if (node.HasAttribute(L"Text"))
        loaded.Text = xml::ReadText(node, L"Text");
    *this = std::move(loaded);
}

void Point::Save(IXMLNode node) const
{
    if (Color != NoColor)
        node.SetAttribute(L"Color", OleVariant(Color));
    if (Value != NoValue)
        node.SetAttribute(L"Value", OleVariant(FixedText(Value)));
    if (!Text.empty())
        node.SetAttribute(L"Text", OleVariant(Text));
}

void Gradient::Load(IXMLNode node)
{
    int type = Type;
    if (node.HasAttribute(L"Type"))
        type = GradientTypeFromName(xml::ReadText(node, L"Type"));
    std::vector<Point> points;
    IXMLNodeList children = node.ChildNodes();
    for (int i = 0; i < children.Count(); ++i) {
        IXMLNode child = children.Nodes(i);
        // Every element is a point, whatever its name; texts and comments are not.
        if (!xml::IsElement(child))
            continue;
        Point point;
        point.Load(child);
        points.push_back(std::move(point));
    }
    Type = type;
    Points = std::move(points);
    RebuildIndex();
}

void Gradient::Save(IXMLNode node) const
{
    if (Type != gtContinuous)
        node.SetAttribute(L"Type", OleVariant(GradientTypeName(Type)));
    for (const Point& point : Points)
        xml::WriteChild(point, node);
}

}  // namespace predicate
