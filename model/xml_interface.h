// The base of everything that has an XML form: rules, colours, gradients,
// units and the report definition.
#pragma once

#include <string>

namespace xml {

class Interface {
public:
    virtual ~Interface() = default;

    // The name of the element that holds the object.
    virtual std::wstring ElementName() const = 0;
    // Whether the object is written at all.
    virtual bool HasContent() const { return true; }
};

}  // namespace xml
