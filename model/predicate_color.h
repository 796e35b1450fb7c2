// The colour of a rule and one point of a colour gradient.
#pragma once

#include <cstdint>
#include <string>

#include "model/predicate_names.h"
#include "model/xml_interface.h"

namespace predicate {

// The colour that a colour rule gives to the objects it accepts.
struct Color : xml::Interface {
    // Four 8-bit channels as the host's object-colour calls take them.
    std::uint32_t Color = NoColor;
    // The colour also applies to the object's descendants in the model tree.
    bool WithChildren = true;

    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    std::wstring ElementName() const override { return L"Color"; }
    bool HasContent() const override { return Color != NoColor || !WithChildren; }
};

// One point of a gradient: its colour, number and text.
struct Point : xml::Interface {
    std::uint32_t Color = NoColor;
    double Value = NoValue;
    std::wstring Text;

    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    std::wstring ElementName() const override { return L"Point"; }
    bool HasContent() const override { return Color != NoColor || Value != NoValue || !Text.empty(); }
};

}  // namespace predicate
