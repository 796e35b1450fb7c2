/*
 * Turns a column's type and names into its header texts and its colouring call to the host, and
 * holds the report's list of columns. A chooser entry becomes a heap-allocated column in
 * Property::MakeColumn, and a column handed to Columns::Add belongs to the list until Clear
 * deletes it. The header texts build on each other, from Title through SumTitle to Caption.
 * Several functions switch on the column type and treat an unlisted one as a plain property or as
 * equal, so a new type has to be considered in each switch.
 */
#include "report/column.h"

#include "model/object_info.h"
#include "platform/win/locale.h"
#include "base/host_api.h"

#include <algorithm>
#include <tuple>

namespace exporter {

namespace {

// A text key translated by the host; empty when the host has none.
std::wstring KeyText(const char* key)
{
    const wchar_t* text = get_text(objects::g_info.PluginId, key);
    return text ? text : L"";
}

std::wstring InParentheses(const std::wstring& text) { return L"(" + text + L")"; }

int Collate(const std::wstring& a, const std::wstring& b)
{
    // CompareStringW answers 1, 2 or 3 for less, equal and greater; taking away CSTR_EQUAL, which
    // is 2, gives the usual -1, 0 or 1.
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1) - CSTR_EQUAL;
}

int Ordinal(const std::wstring& a, const std::wstring& b) { return objects::CompareOrdinal16(a.c_str(), b.c_str()); }

}  // namespace

std::wstring Unit::DisplayName() const { return AnsiToWide(Name); }

double Unit::Factor(const char* unit) const
{
    if (TagMultiplier == 1.0)
        return 1.0;
    // A null unit counts as empty text. With OriginalName "m" and a multiplier of 1000, values in
    // "m" get 1000 and values in "mm" get 1.
    return OriginalName == (unit ? unit : "") ? TagMultiplier : 1.0;
}

std::wstring Column::Title() const
{
    switch (Type) {
    case TypeMaterials: return KeyText("text.Materials");
    case TypeClassification: return Edition.empty() ? Name : Name + L" - " + Edition;
    case TypeVolume: return KeyText("text.Volume");
    // Index counts from zero, the title from one: Index 0 is shown as layer 1.
    case TypeLayerMaterial: return KeyText("text.Layer") + L" " + std::to_wstring(Index + 1);
    case TypeLayerThickness:
        return KeyText("text.Layer") + L" " + std::to_wstring(Index + 1) + L" " + KeyText("text.Thickness");
    case TypeObjectLink: return KeyText("text.ObjectLink");
    default: return Name;
    }
}

std::wstring Column::SumTitle() const { return Aggregation ? L"\u2211 " + Title() : Title(); }

std::wstring Column::SourceText() const
{
    switch (Type) {
    case TypeMaterials:
    case TypeMaterialByName:
    case TypeLayerMaterial:
    case TypeLayerThickness: return InParentheses(KeyText("text.Materials"));
    case TypeClassification: return InParentheses(KeyText("text.Classification"));
    default: return Set.empty() ? std::wstring() : InParentheses(Set);
    }
}

std::wstring Column::UnitText() const { return Unit.Name.empty() ? std::wstring() : L"[" + Unit.DisplayName() + L"]"; }

std::wstring Column::Caption() const
{
    std::wstring caption = SumTitle();
    // Decided by Set and not by SourceText, so a materials column with an empty Set gets no source
    // line here although SourceText has a text for it.
    if (!Set.empty() || Type == TypeClassification)
        caption += L"\n" + SourceText();
    if (!Unit.Name.empty())
        caption += L"\n" + UnitText();
    return caption;
}

bool Column::HasColors() const
{
    const auto& points = Gradient.Points;
    // Looks at the two end points only: a gradient whose first and last colours are 0 counts as
    // uncoloured, whatever lies between.
    return !points.empty() && (points.front().Color != 0 || points.back().Color != 0);
}

void Column::ColorObjects(const std::vector<std::uint64_t>& ids) const
{
    objects::Info& info = objects::g_info;
    switch (Type) {
    case TypeMaterials: info.ColorByMaterials(ids, Gradient); break;
    case TypeClassification: info.ColorByClassification(ids, Gradient, Name); break;
    case TypeMaterialByName: info.ColorByMaterialName(Name, ids, Gradient); break;
    case TypeLayerMaterial: info.ColorByLayerMaterial(Index, ids, Gradient); break;
    case TypeLayerThickness: info.ColorByLayerThickness(Index, ids, Gradient); break;
    default: info.ColorByProperty(ids, Gradient, Name); break;
    }
}

void Columns::Clear()
{
    for (Column* column : Items)
        delete column;
    // The destructor calls Clear too; pointers left in the list would be deleted a second time.
    Items.clear();
}

Column* Columns::Add(Column* column)
{
    // The list owns the column from here on. The returned pointer stays good when the vector
    // grows, because the vector holds pointers and not the columns themselves.
    Items.push_back(column);
    return column;
}

bool Columns::HasColors() const
{
    return std::any_of(Items.begin(), Items.end(), [](const Column* c) { return c->HasColors(); });
}

bool Columns::HasColumnOfType(std::int32_t type) const
{
    return std::any_of(Items.begin(), Items.end(), [type](const Column* c) { return c->Type == type; });
}

Column* Property::MakeColumn() const
{
    auto* column = new Column;
    column->Type = Kind;
    // Other kinds keep Set and Name empty, so Caption adds no source line for them.
    if (Kind == TypeProperty || Kind == TypeClassification || Kind == TypeMaterialByName) {
        column->Set = Set;
        column->Name = Name;
    }
    column->Edition = Edition;
    column->Unit.Name = WideToAnsi(Unit);
    // Both unit names start equal with a multiplier of 1.0, so Factor gives 1.0 until one is
    // changed.
    column->Unit.OriginalName = column->Unit.Name;
    column->Unit.TagMultiplier = 1.0;
    column->Index = Index;
    column->Width = 0;
    return column;
}

bool PropertyLess::operator()(const Property& a, const Property& b) const
{
    // Kinds without keys of their own, such as volume, compare as equal within the kind. Value and
    // Unit never take part in the order.
    if (a.Kind != b.Kind)
        return a.Kind < b.Kind;
    int order = 0;
    switch (a.Kind) {
    case TypeProperty:
        order = Collate(a.Name, b.Name);
        if (order == 0)
            order = Ordinal(a.Set, b.Set);
        break;
    case TypeClassification:
        order = Collate(a.Name, b.Name);
        if (order == 0)
            order = Ordinal(a.Edition, b.Edition);
        break;
    case TypeMaterialByName:
    case TypeGroup:
    case TypeObjectLink: order = Ordinal(a.Name, b.Name); break;
    case TypeLayerMaterial:
    case TypeLayerThickness: order = a.Index < b.Index ? -1 : (a.Index > b.Index ? 1 : 0); break;
    default: order = 0; break;
    }
    return order < 0;
}

}  // namespace exporter
