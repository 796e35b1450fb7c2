// The base of everything that has an XML form: rules, colours, gradients,
// units and the report definition.
#pragma once

#include <string>

class IXMLNode;

namespace xml {

class Interface {
public:
    virtual ~Interface() = default;

    // Reads the object from its element. A value that does not convert ends
    // the load with a conversion error and leaves the object as it was.
    virtual void Load(IXMLNode node) = 0;
    // Writes the object into its element.
    virtual void Save(IXMLNode node) const = 0;
    // The name of the element that holds the object.
    virtual std::wstring ElementName() const = 0;
    // Whether the object is written at all.
    virtual bool HasContent() const { return true; }
};

}  // namespace xml
