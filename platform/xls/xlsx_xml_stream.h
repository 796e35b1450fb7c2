// Reading a workbook part's XML as a stream of elements and texts, so that a
// sheet of millions of cells never becomes a tree in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace xlsx {

class PartStream;

// The deepest nesting of elements a part may have; workbook parts nest a
// dozen levels at most.
constexpr int kMaxXmlDepth = 256;

// What a streamed part tells its reader. A handler may throw; the stream
// stops and the exception goes on to the caller.
class XmlEvents {
public:
    virtual ~XmlEvents() = default;
    // An element opens at depth (the root is at 1); attributes are name and
    // value pairs, ending with a null name.
    virtual void StartElement(int depth, std::string_view localName, const char* const* attributes) = 0;
    // The element at depth closes.
    virtual void EndElement(int depth) = 0;
    // Text of the element at depth, in UTF-8; one text may come in pieces.
    virtual void Text(int depth, std::string_view utf8) = 0;
    // Where the reader is, for a message ("cell B3"), or empty.
    virtual std::string Place() const = 0;
};

// Streams the part through events and returns the bytes it held. Malformed
// XML, text not valid in the part's encoding, a document type declaration
// (so no entity is ever defined, expanded or fetched) and nesting beyond
// kMaxXmlDepth throw EXLSReadError naming the part and the place.
std::uint64_t StreamXml(PartStream& part, const std::string& partName, XmlEvents& events);

// The value of the attribute of that exact name, or null.
const char* Attribute(const char* const* attributes, std::string_view name);

}  // namespace xlsx
