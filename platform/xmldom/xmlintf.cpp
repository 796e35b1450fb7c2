/*
 * Wraps a pugixml tree in node, list and document handles that speak wide strings and OleVariant,
 * while the tree itself holds UTF-8. The handles share one XMLDocumentState, which carries the
 * tree and a generation counter. Adding children or replacing an element's content raises the
 * counter through Changed, and a node list gathers its children again when it sees a new value.
 * Loading goes through Parse, which builds and checks a fresh state before Replace puts it in
 * place, so a failed load leaves the previous document as it was.
 */
#include "platform/xmldom/xmlintf.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) { return pugi::as_utf8(text); }
std::wstring Wide(const char* text) { return pugi::as_wide(text ? text : ""); }

bool IsTextNode(pugi::xml_node node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Whitespace-only text is kept only where it is an element's whole content,
// so that indentation is dropped and a blank value survives a round trip.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// The default parse options keep no declaration in the tree, so both save methods write this one
// themselves and tell pugixml not to add its own.
const char Declaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Line and column (both from 1) of a byte offset, for error messages.
std::string Position(const std::string& bytes, std::ptrdiff_t offset)
{
    std::size_t line = 1;
    std::size_t column = 1;
    std::size_t end = offset < 0 ? 0 : std::min(static_cast<std::size_t>(offset), bytes.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (bytes[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// What pugixml lets through but a well-formed document may not hold: a
// second root element, or an attribute twice on one element.
std::string WellFormedness(const pugi::xml_document& document)
{
    int roots = 0;
    for (pugi::xml_node child : document.children())
        roots += child.type() == pugi::node_element;
    if (roots > 1)
        return "more than one root element";
    // An explicit stack instead of recursion, so deep nesting uses heap memory and not the call
    // stack. Children come off it last first, so with several faults the one reported need not be
    // the first in the document.
    std::vector<pugi::xml_node> pending{document.document_element()};
    // These views point into the tree's own names, which stay put because nothing is changed
    // during the walk.
    std::vector<std::string_view> names;
    while (!pending.empty()) {
        pugi::xml_node node = pending.back();
        pending.pop_back();
        // Sorted names: n log n however many attributes an element carries.
        names.clear();
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            names.emplace_back(a.name());
        std::sort(names.begin(), names.end());
        // Sorting puts equal names side by side. Names are compared with their prefixes, so "a:id"
        // and "b:id" are different here.
        const auto twice = std::adjacent_find(names.begin(), names.end());
        if (twice != names.end())
            return "duplicate attribute \"" + std::string(*twice) + "\" on the element \"" + node.name() + "\"";
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                pending.push_back(child);
        }
    }
    return {};
}

XMLDocumentPtr Parse(const std::string& bytes, pugi::xml_encoding encoding, const std::string& source)
{
    auto state = std::make_shared<XMLDocumentState>();
    // load_buffer copies the bytes, so the tree does not depend on the caller's string afterwards.
    pugi::xml_parse_result result = state->document.load_buffer(bytes.data(), bytes.size(), ParseOptions, encoding);
    if (!result)
        throw EXMLDocError(source + ": " + result.description() + " at " + Position(bytes, result.offset));
    // Must come before WellFormedness, which starts its walk at the root element.
    if (!state->document.document_element())
        throw EXMLDocError(source + ": the document has no root element");
    std::string fault = WellFormedness(state->document);
    if (!fault.empty())
        throw EXMLDocError(source + ": " + fault);
    return state;
}

} // namespace

// IXMLNode

pugi::xml_node IXMLNode::Checked() const
{
    // The gate for an empty handle: pugixml would quietly ignore operations on one, while here
    // they throw.
    if (!node_)
        throw EXMLDocError("The XML node does not exist");
    return node_;
}

void IXMLNode::Changed()
{
    // Call this after a change to some node's list of children; without it, a list that has
    // already gathered them would go on serving the old ones.
    ++document_->generation;
}

std::wstring IXMLNode::NodeName() const
{
    pugi::xml_node node = Checked();
    switch (node.type()) {
    case pugi::node_pcdata: return L"#text";
    case pugi::node_cdata: return L"#cdata-section";
    case pugi::node_comment: return L"#comment";
    case pugi::node_document: return L"#document";
    default: return Wide(node.name());
    }
}

bool IXMLNode::HasAttribute(const std::wstring& name) const
{
    return static_cast<bool>(Checked().attribute(Utf8(name).c_str()));
}

OleVariant IXMLNode::Attributes(const std::wstring& name) const
{
    pugi::xml_attribute attribute = Checked().attribute(Utf8(name).c_str());
    // A missing attribute gives Null, while one that is present but empty gives an empty text.
    if (!attribute)
        return OleVariant();
    return OleVariant(Wide(attribute.value()));
}

void IXMLNode::SetAttribute(const std::wstring& name, const OleVariant& value)
{
    pugi::xml_node node = Checked();
    if (node.type() != pugi::node_element)
        throw EXMLDocError("Only an element has attributes");
    std::string key = Utf8(name);
    pugi::xml_attribute attribute = node.attribute(key.c_str());
    if (!attribute)
        attribute = node.append_attribute(key.c_str());
    // Null is written as an empty value, so it reads back as an empty text and not as Null.
    // Changed is not called because node lists hold child nodes, not attributes.
    attribute.set_value(Utf8(value.ToText()).c_str());
}

IXMLNodeList IXMLNode::ChildNodes() const
{
    return IXMLNodeList(document_, Checked());
}

bool IXMLNode::IsTextElement() const
{
    pugi::xml_node node = Checked();
    pugi::xml_node first = node.first_child();
    // True for "<a>12</a>"; false for "<a/>", which has no child, and for "<a>12<b/></a>", which
    // has two.
    return node.type() == pugi::node_element && first && !first.next_sibling() && IsTextNode(first);
}

std::wstring IXMLNode::Text() const
{
    pugi::xml_node node = Checked();
    if (IsTextNode(node) || node.type() == pugi::node_comment)
        return Wide(node.value());
    // Having no children is not an error: "<a/>" reads as an empty text, while "<a><b/></a>"
    // throws below.
    if (!node.first_child())
        return L"";
    if (!IsTextElement())
        throw EXMLDocError("The element \"" + std::string(node.name()) + "\" does not hold a single text");
    return Wide(node.first_child().value());
}

void IXMLNode::SetText(const std::wstring& text)
{
    pugi::xml_node node = Checked();
    if (IsTextNode(node) || node.type() == pugi::node_comment) {
        // The node keeps its place and only its value changes, so gathered child lists stay right
        // without Changed.
        node.set_value(Utf8(text).c_str());
        return;
    }
    if (node.type() != pugi::node_element)
        throw EXMLDocError("Only an element holds a text");
    // Child elements go as well as texts. pugixml frees the nodes it removes, so a handle to one
    // of them must not be used afterwards.
    while (node.first_child())
        node.remove_child(node.first_child());
    // An empty text adds no node, which lets NodeValue read the element back as Null.
    if (!text.empty())
        node.append_child(pugi::node_pcdata).set_value(Utf8(text).c_str());
    Changed();
}

OleVariant IXMLNode::NodeValue() const
{
    pugi::xml_node node = Checked();
    // Tells "no value" from a text: "<a/>" gives Null here, although Text gives an empty string
    // for it.
    if (node.type() == pugi::node_element && !node.first_child())
        return OleVariant();
    return OleVariant(Text());
}

void IXMLNode::SetNodeValue(const OleVariant& value)
{
    // Null becomes an empty text, which leaves an element without children and so reads back as
    // Null.
    SetText(value.ToText());
}

IXMLNode IXMLNode::AddChild(const std::wstring& name, int index)
{
    pugi::xml_node node = Checked();
    if (node.type() != pugi::node_element && node.type() != pugi::node_document)
        throw EXMLDocError("Only an element holds child elements");
    std::string key = Utf8(name);
    pugi::xml_node before;
    // Positions count every child node, texts included. With children a and b, index 1 inserts
    // between them. A negative index or one past the end leaves before empty, and the child is
    // appended.
    if (index >= 0) {
        before = node.first_child();
        for (int i = 0; before && i < index; ++i)
            before = before.next_sibling();
    }
    pugi::xml_node child = before ? node.insert_child_before(key.c_str(), before) : node.append_child(key.c_str());
    Changed();
    return IXMLNode(document_, child);
}

// IXMLNodeList

const std::vector<pugi::xml_node>& IXMLNodeList::Children() const
{
    if (!parent_)
        throw EXMLDocError("The XML node list has no node");
    // Keeping the children makes a loop over Nodes(i) linear, where walking the siblings for each
    // index would be quadratic. The counter belongs to the whole document, so a change elsewhere
    // in it also causes a new gathering. cached_ covers the first call, when the generations could
    // match by chance.
    if (!cached_ || generation_ != document_->generation) {
        children_.clear();
        for (pugi::xml_node child = parent_.first_child(); child; child = child.next_sibling())
            children_.push_back(child);
        generation_ = document_->generation;
        cached_ = true;
    }
    return children_;
}

int IXMLNodeList::Count() const
{
    return static_cast<int>(Children().size());
}

IXMLNode IXMLNodeList::Nodes(int index) const
{
    // Called before the index test so that a list without a node reports that, not a bad index.
    const auto& children = Children();
    if (index < 0 || static_cast<std::size_t>(index) >= children.size())
        throw EXMLDocError("XML node list index out of bounds (" + std::to_string(index) + ")");
    return IXMLNode(document_, children[index]);
}

IXMLNode IXMLNodeList::FindNode(const std::wstring& name) const
{
    if (!parent_)
        throw EXMLDocError("The XML node list has no node");
    // Asks the tree directly, past the cached children, and gives the first match by full name,
    // prefix included. Finding none is not an error.
    pugi::xml_node found = parent_.child(Utf8(name).c_str());
    if (!found)
        return IXMLNode();
    return IXMLNode(document_, found);
}

// IXMLDocument

IXMLDocument::IXMLDocument() : document_(std::make_shared<XMLDocumentState>()) {}

IXMLNode IXMLDocument::DocumentElement() const
{
    pugi::xml_node root = document_->document.document_element();
    if (!root)
        return IXMLNode();
    return IXMLNode(document_, root);
}

IXMLNode IXMLDocument::AddChild(const std::wstring& name)
{
    // Keeps the document to one root, which WellFormedness also demands when a document is loaded.
    if (document_->document.document_element())
        throw EXMLDocError("The document already has a root element");
    return IXMLNode(document_, document_->document).AddChild(name);
}

void IXMLDocument::Replace(XMLDocumentPtr loaded)
{
    // Handles into the old content keep it alive; they do not see the new one.
    document_ = std::move(loaded);
}

void IXMLDocument::LoadFromFile(const std::wstring& fileName)
{
    std::string name = Utf8(fileName);
    // Binary mode keeps the bytes as stored, so pugixml can detect the encoding and error offsets
    // match the file.
    std::ifstream file(std::filesystem::path(fileName), std::ios::binary);
    if (!file)
        throw EXMLDocError("Cannot open the file \"" + name + "\"");
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw EXMLDocError("Cannot read the file \"" + name + "\"");
    Replace(Parse(bytes, pugi::encoding_auto, "\"" + name + "\""));
}

void IXMLDocument::LoadFromXML(const std::wstring& xml)
{
    // The text has just been turned into UTF-8, so the encoding is fixed here and one named in its
    // declaration does not count.
    Replace(Parse(Utf8(xml), pugi::encoding_utf8, "XML text"));
}

void IXMLDocument::SaveToFile(const std::wstring& fileName) const
{
    std::string name = Utf8(fileName);
    std::ofstream file(std::filesystem::path(fileName), std::ios::binary | std::ios::trunc);
    if (!file)
        throw EXMLDocError("Cannot create the file \"" + name + "\"");
    file << Declaration;
    document_->document.save(file, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // Written bytes may still sit in the stream's buffer; flushing first lets the test below see a
    // failure such as a full disk.
    file.flush();
    if (!file)
        throw EXMLDocError("Cannot write the file \"" + name + "\"");
}

std::wstring IXMLDocument::SaveToXML() const
{
    std::ostringstream text;
    text << Declaration;
    document_->document.save(text, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // The declaration still says UTF-8 although the result is a wide string; LoadFromXML reads it
    // back, as it does not go by that name.
    return Wide(text.str().c_str());
}

IXMLDocument NewXMLDocument()
{
    return IXMLDocument();
}

IXMLDocument LoadXMLDocument(const std::wstring& fileName)
{
    // A failed load throws from here, so the caller never receives an empty document in its place.
    IXMLDocument document;
    document.LoadFromFile(fileName);
    return document;
}

IXMLDocument LoadXMLData(const std::wstring& xml)
{
    IXMLDocument document;
    document.LoadFromXML(xml);
    return document;
}
