// A report column, its unit, the column list and the entries the property
// chooser offers.
#pragma once

#include "model/predicate_gradient.h"
#include "model/xml_interface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exporter {

// Column types.
enum ColumnType : std::int32_t {
    TypeProperty = 0,
    TypeMaterials = 1,
    TypeClassification = 2,
    TypeVolume = 3,
    TypeMaterialByName = 4,
    TypeLayerMaterial = 5,
    TypeLayerThickness = 6,
    TypeGroup = 7,
    TypeObjectLink = 8,
};

// The unit of a column; names are narrow texts in the system code page.
class Unit : public xml::Interface {
public:
    std::string Name;          // shown and converted to
    std::string OriginalName;  // the unit the host gives the values
    double TagMultiplier = 1.0;

    void Load(IXMLNode node) override;
    void Save(IXMLNode node) const override;
    std::wstring ElementName() const override { return L"Unit"; }
    bool HasContent() const override { return !Name.empty() || !OriginalName.empty() || TagMultiplier != 1.0; }
    std::wstring DisplayName() const;
    // The factor for values that the host gives in the unit text.
    double Factor(const char* unit) const;
};

class Column {
public:
    std::wstring Name;
    std::wstring Set;
    std::wstring Edition;
    exporter::Unit Unit;
    std::int32_t Type = TypeProperty;
    bool Grouping = false;
    bool Aggregation = false;
    bool DontDistinct = false;
    std::int32_t Width = 0;  // preview pixels; not stored in the XML form
    std::int32_t Index = 0;  // zero-based layer of the layer columns
    predicate::Gradient Gradient;

    // The content of one "Column" element; Width is not part of it.
    void Load(IXMLNode node);
    void Save(IXMLNode node) const;

    std::wstring Title() const;
    // "∑ " and the title when the column is summed.
    std::wstring SumTitle() const;
    std::wstring SourceText() const;
    std::wstring UnitText() const;
    // Up to three lines: title, source, unit.
    std::wstring Caption() const;
    // The gradient has points and an end point with a colour.
    bool HasColors() const;
    // Colours the objects in the host by this column's values.
    void ColorObjects(const std::vector<std::uint64_t>& ids) const;
};

// The owned columns of a report, in display order.
class Columns {
public:
    Columns() = default;
    Columns(const Columns&) = delete;
    Columns& operator=(const Columns&) = delete;
    ~Columns() { Clear(); }

    std::vector<Column*> Items;

    // The content of "Columns": one "Column" child per column; a load
    // replaces the columns.
    void Load(IXMLNode node);
    void Save(IXMLNode node) const;

    void Clear();
    Column* Add(Column* column);
    std::size_t Count() const { return Items.size(); }
    Column* operator[](std::size_t i) const { return Items[i]; }
    bool HasColors() const;
    bool HasColumnOfType(std::int32_t type) const;
};

// The text of an element's attribute, or the fallback when it has none.
std::wstring ReadAttribute(const IXMLNode& element, const std::wstring& name, const std::wstring& fallback);

// One entry of the property chooser.
struct Property {
    std::int32_t Kind = TypeProperty;
    std::wstring Set;
    std::wstring Name;
    std::wstring Edition;
    std::wstring Value;
    std::wstring Unit;
    std::int32_t Index = 0;

    // The column this entry becomes.
    Column* MakeColumn() const;
};

// The chooser's order of entries: by kind, then by the kind's own keys.
struct PropertyLess {
    bool operator()(const Property& a, const Property& b) const;
};

}  // namespace exporter
