// The XML form of the report definition: options, identity, the selector in
// the rule form, and the columns with their units and gradients. A load reads
// everything before it changes anything, so a bad value leaves the
// definition as it was.
#include <memory>
#include <vector>

#include "model/xml_helpers.h"
#include "platform/win/locale.h"
#include "report/exporter.h"

namespace exporter {

namespace {

// The fallback stands in for an absent attribute alone; one that is present goes through the
// reader whatever its text is.
bool BoolOr(const IXMLNode& node, const wchar_t* name, bool fallback)
{
    return node.HasAttribute(name) ? xml::ReadBool(node, name) : fallback;
}

std::int32_t IntOr(const IXMLNode& node, const wchar_t* name, std::int32_t fallback)
{
    return node.HasAttribute(name) ? xml::ReadInt(node, name) : fallback;
}

// The columns of a "Columns" element, made anew; children of other names
// are skipped.
std::vector<std::unique_ptr<Column>> ReadColumns(const IXMLNode& node)
{
    // Held by unique_ptr until the list is complete, so a column that fails to load frees those
    // read before it.
    std::vector<std::unique_ptr<Column>> columns;
    IXMLNodeList children = node.ChildNodes();
    for (int i = 0; i < children.Count(); ++i) {
        IXMLNode child = children.Nodes(i);
        if (child.NodeName() != L"Column")
            continue;
        auto column = std::make_unique<Column>();
        column->Load(child);
        columns.push_back(std::move(column));
    }
    return columns;
}

void Replace(Columns& columns, std::vector<std::unique_ptr<Column>>&& loaded)
{
    // Reserving comes before the clearing because it can run out of memory; failing here still
    // leaves the old columns in place.
    columns.Items.reserve(loaded.size());
    columns.Clear();
    for (auto& column : loaded)
        columns.Add(column.release());
}

}  // namespace

std::wstring ReadAttribute(const IXMLNode& element, const std::wstring& name, const std::wstring& fallback)
{
    return element.HasAttribute(name) ? xml::ReadText(element, name) : fallback;
}

void Unit::Load(IXMLNode node)
{
    // The values go into locals first, so a multiplier that can't be read leaves the unit with its
    // old names as well.
    std::string name = WideToAnsi(ReadAttribute(node, L"Name", L""));
    std::string original = WideToAnsi(ReadAttribute(node, L"OriginalName", L""));
    // An absent multiplier means 1.0, the value Save leaves out; the two must stay in step.
    double multiplier = node.HasAttribute(L"TagMultiplier") ? xml::ReadDouble(node, L"TagMultiplier") : 1.0;
    Name = std::move(name);
    OriginalName = std::move(original);
    TagMultiplier = multiplier;
}

void Unit::Save(IXMLNode node) const
{
    if (!Name.empty())
        node.SetAttribute(L"Name", OleVariant(AnsiToWide(Name)));
    if (!OriginalName.empty())
        node.SetAttribute(L"OriginalName", OleVariant(AnsiToWide(OriginalName)));
    if (TagMultiplier != 1.0)
        node.SetAttribute(L"TagMultiplier", OleVariant(TagMultiplier));
}

void Column::Load(IXMLNode node)
{
    // Works on a copy and assigns it at the end, so a read that fails halfway leaves the column
    // untouched. Starting from the current column also means that without a "Property" element the
    // old Set, Name and Edition stay, while absent flags go back to their defaults.
    Column loaded = *this;
    loaded.Grouping = BoolOr(node, L"Grouping", false);
    loaded.Aggregation = BoolOr(node, L"Aggregation", false);
    loaded.DontDistinct = BoolOr(node, L"DontDistinct", false);
    loaded.Index = IntOr(node, L"Index", 0);
    loaded.Type = IntOr(node, L"Type", TypeProperty);
    // The unit written on "Property" is there for readers of the file; the
    // unit is read from its own element.
    if (IXMLNode property = node.ChildNodes().FindNode(L"Property")) {
        // Once "Property" is there, an attribute it lacks empties the field instead of keeping the
        // old text.
        loaded.Set = ReadAttribute(property, L"Set", L"");
        loaded.Name = ReadAttribute(property, L"Name", L"");
        loaded.Edition = ReadAttribute(property, L"Edition", L"");
    }
    xml::ReadChild(loaded.Gradient, node);
    xml::ReadChild(loaded.Unit, node);
    *this = std::move(loaded);
}

void Column::Save(IXMLNode node) const
{
    // Values equal to the fallbacks in Load are left out. Changing a fallback there would change
    // the meaning of files that were saved without the attribute.
    if (Grouping)
        node.SetAttribute(L"Grouping", OleVariant(true));
    if (Aggregation)
        node.SetAttribute(L"Aggregation", OleVariant(true));
    if (DontDistinct)
        node.SetAttribute(L"DontDistinct", OleVariant(true));
    if (Type != TypeProperty)
        node.SetAttribute(L"Type", OleVariant(Type));
    if (Index != 0)
        node.SetAttribute(L"Index", OleVariant(Index));
    // Written even when Set and Name are empty, since Load would otherwise keep whatever names the
    // column already had.
    IXMLNode property = node.AddChild(L"Property", -1);
    property.SetAttribute(L"Set", OleVariant(Set));
    property.SetAttribute(L"Name", OleVariant(Name));
    if (!Unit.Name.empty())
        property.SetAttribute(L"Unit", OleVariant(Unit.DisplayName()));
    if (!Edition.empty())
        property.SetAttribute(L"Edition", OleVariant(Edition));
    xml::WriteChild(Gradient, node);
    xml::WriteChild(Unit, node);
}

void Columns::Load(IXMLNode node)
{
    // The argument is complete before Replace starts, so a bad "Column" element fails while the
    // old columns are still in the list.
    Replace(*this, ReadColumns(node));
}

void Columns::Save(IXMLNode node) const
{
    for (const Column* column : Items)
        column->Save(node.AddChild(L"Column", -1));
}

void Exporter::Load(IXMLNode node)
{
    bool summaryOnTop = BoolOr(node, L"SummaryOnTop", Defaults::SummaryOnTop);
    bool extraSpacing = BoolOr(node, L"ExtraSpacing", Defaults::ExtraSpacing);
    bool useColors = BoolOr(node, L"UseColors", Defaults::UseColors);
    bool useUserColors = BoolOr(node, L"UseUserColors", Defaults::UseUserColors);
    bool addColumnCount = BoolOr(node, L"AddColumnCount", Defaults::AddColumnCount);
    bool distinct = BoolOr(node, L"Distinct", Defaults::Distinct);
    std::int32_t theme = IntOr(node, L"Theme", Defaults::Theme);
    bool addView = BoolOr(node, L"AddView", Defaults::AddView);
    std::int32_t view = IntOr(node, L"View", Defaults::View);
    bool viewsOnSeparateSheet = BoolOr(node, L"ViewsOnSeparateSheet", Defaults::ViewsOnSeparateSheet);
    // Identity is treated differently from the options: without a "Guid" the current one stays,
    // and the same goes for the name below. An absent option falls back to its default instead.
    GUID guid = node.HasAttribute(L"Guid") ? xml::ReadGuid(node, L"Guid") : Guid;

    IXMLNodeList children = node.ChildNodes();
    std::wstring name = Name;
    if (IXMLNode element = children.FindNode(L"Name"))
        name = element.Text();
    // Remembered because an absent element and an empty one differ: without "Columns" the current
    // columns stay, while an empty "Columns" leaves the report with none.
    IXMLNode columnsElement = children.FindNode(L"Columns");
    std::vector<std::unique_ptr<Column>> columns;
    if (columnsElement)
        columns = ReadColumns(columnsElement);
    // The selector's own load changes nothing when it fails; it comes last
    // of what can fail, so that the rest is applied only after it succeeded.
    if (IXMLNode selector = children.FindNode(L"Selector"))
        Selector.Load(selector);

    // The parsed values are applied from here on. A new option needs its read above the selector's
    // load and its assignment below it, or a failing load would leave the definition half changed.
    SummaryOnTop = summaryOnTop;
    ExtraSpacing = extraSpacing;
    UseColors = useColors;
    UseUserColors = useUserColors;
    AddColumnCount = addColumnCount;
    Distinct = distinct;
    Theme = theme;
    AddView = addView;
    View = view;
    ViewsOnSeparateSheet = viewsOnSeparateSheet;
    Guid = guid;
    Name = std::move(name);
    // Tests the element and not the vector, so that an empty list of columns still replaces the
    // old one.
    if (columnsElement)
        Replace(Columns, std::move(columns));
    NeedsRebuild = true;
}

void Exporter::Save(IXMLNode node) const
{
    // Options are written even at their defaults, unlike the flags of a column, so a saved report
    // keeps its look if the constants in Defaults are changed later.
    node.SetAttribute(L"SummaryOnTop", OleVariant(SummaryOnTop));
    node.SetAttribute(L"ExtraSpacing", OleVariant(ExtraSpacing));
    node.SetAttribute(L"UseColors", OleVariant(UseColors));
    node.SetAttribute(L"UseUserColors", OleVariant(UseUserColors));
    node.SetAttribute(L"AddColumnCount", OleVariant(AddColumnCount));
    node.SetAttribute(L"Distinct", OleVariant(Distinct));
    node.SetAttribute(L"Theme", OleVariant(Theme));
    node.SetAttribute(L"Guid", OleVariant(xml::GuidText(Guid)));
    node.SetAttribute(L"AddView", OleVariant(AddView));
    node.SetAttribute(L"View", OleVariant(View));
    node.SetAttribute(L"ViewsOnSeparateSheet", OleVariant(ViewsOnSeparateSheet));
    // Name, selector and columns are child elements, under the same three names that Load looks
    // up.
    node.AddChild(L"Name", -1).SetText(Name);
    Selector.Save(node.AddChild(L"Selector", -1));
    Columns.Save(node.AddChild(L"Columns", -1));
}

}  // namespace exporter
