// The XML DOM node interfaces as the rule and report XML forms use them,
// on pugixml. Nodes, node lists and documents are handles: copies refer to
// the same node, and every handle keeps its document alive. A default handle
// refers to no node ("none"); it tests false.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/vcl/system.h"
#include "platform/xmldom/ole_variant.h"

// Raised for a document that cannot be read or written, and for operations
// a node cannot carry out (a missing node, an element that holds more than
// a text where its text is asked).
class EXMLDocError : public Exception {
public:
    using Exception::Exception;
    // A message in UTF-8.
    explicit EXMLDocError(const std::string& message) : Exception(pugi::as_wide(message)) {}
};

class IXMLNodeList;

// What every handle of one document shares: the pugixml tree, and a count
// of changes by which node lists know when their cached children are stale.
struct XMLDocumentState {
    pugi::xml_document document;
    std::uint64_t generation = 0;
};
using XMLDocumentPtr = std::shared_ptr<XMLDocumentState>;

// One node of a document: an element, a text, a comment, ...
class IXMLNode {
public:
    IXMLNode() = default;

    // Whether the handle refers to a node.
    explicit operator bool() const { return static_cast<bool>(node_); }
    // Whether both handles refer to the same node.
    bool operator==(const IXMLNode& other) const { return node_ == other.node_; }

    // Element name; "#text", "#cdata-section" or "#comment" for those nodes.
    std::wstring NodeName() const;
    // Whether an attribute of that name exists.
    bool HasAttribute(const std::wstring& name) const;
    // The attribute's value as text, or Null when there is no such attribute.
    OleVariant Attributes(const std::wstring& name) const;
    // Sets (adds or replaces) an attribute; its text is the value's text form.
    void SetAttribute(const std::wstring& name, const OleVariant& value);
    // The node's children, in document order.
    IXMLNodeList ChildNodes() const;
    // Whether the element holds exactly one child, a text.
    bool IsTextElement() const;
    // The element's text: that of its only text child, the empty text when it
    // has no children; an element with other children raises EXMLDocError.
    std::wstring Text() const;
    // Replaces the element's content by one text (none for the empty text).
    void SetText(const std::wstring& text);
    // The value of a text or comment node; of an element, its text, or Null
    // when it has no children.
    OleVariant NodeValue() const;
    // Sets the value of a text or comment node, or the text of an element.
    void SetNodeValue(const OleVariant& value);
    // Adds a child element at the position (-1 or beyond the end: last).
    IXMLNode AddChild(const std::wstring& name, int index = -1);

private:
    friend class IXMLNodeList;
    friend class IXMLDocument;
    IXMLNode(XMLDocumentPtr document, pugi::xml_node node)
        : document_(std::move(document)), node_(node) {}
    pugi::xml_node Checked() const;
    void Changed();

    XMLDocumentPtr document_;
    pugi::xml_node node_;
};

// The children of one node.
class IXMLNodeList {
public:
    IXMLNodeList() = default;

    int Count() const;
    // The child at a position; out of range raises EXMLDocError.
    IXMLNode Nodes(int index) const;
    // The first child element with that name, or none.
    IXMLNode FindNode(const std::wstring& name) const;

private:
    friend class IXMLNode;
    IXMLNodeList(XMLDocumentPtr document, pugi::xml_node parent)
        : document_(std::move(document)), parent_(parent) {}
    // The children, read again after any change to the document, so that
    // walking a long list by position stays linear.
    const std::vector<pugi::xml_node>& Children() const;

    XMLDocumentPtr document_;
    pugi::xml_node parent_;
    mutable std::vector<pugi::xml_node> children_;
    mutable std::uint64_t generation_ = 0;
    mutable bool cached_ = false;
};

// A whole document, read from and written to files and texts (UTF-8 files).
class IXMLDocument {
public:
    IXMLDocument();

    // The root element, or none in an empty document.
    IXMLNode DocumentElement() const;
    // Makes the root element; a document has one, a second raises EXMLDocError.
    IXMLNode AddChild(const std::wstring& name);

    // Replace the content; a file that cannot be read or is no well-formed
    // document (a document element included) raises EXMLDocError, leaving
    // the content as it was.
    void LoadFromFile(const std::wstring& fileName);
    void LoadFromXML(const std::wstring& xml);
    // Write the document, with an XML declaration; failure raises EXMLDocError.
    void SaveToFile(const std::wstring& fileName) const;
    std::wstring SaveToXML() const;

private:
    void Replace(XMLDocumentPtr loaded);

    XMLDocumentPtr document_;
};

// A new empty document.
IXMLDocument NewXMLDocument();
// A document read from a file or from a text.
IXMLDocument LoadXMLDocument(const std::wstring& fileName);
IXMLDocument LoadXMLData(const std::wstring& xml);
