// The cell values of one object row: properties with unit conversion,
// materials, volume, object links, classification references and layers,
// each coloured by its column's gradient.
#include "report/exporter.h"

#include "model/classification_iterator.h"
#include "model/fast_iterator.h"
#include "model/material_iterator.h"
#include "model/object_info.h"
#include "platform/win/locale.h"
#include "base/host_api.h"

#include <cstring>

namespace exporter {

namespace {

constexpr const wchar_t* CheckMark = L"\u2714";

// A null unit counts as an empty one, so a value without a unit matches a column whose original
// unit is empty.
bool SameUnit(const char* unit, const std::string& name)
{
    return name == (unit ? unit : "");
}

}  // namespace

bool Exporter::ApplyObjectColor(xls::Row* row, std::uint64_t id)
{
    // Without an entry from CollectObjectColors the row keeps the colour it was created with.
    auto found = object_color_map.find(id);
    if (found == object_color_map.end())
        return false;
    row->object_color = found->second.Color & 0xFFFFFFu;
    return true;
}

// The factor applies to real and integer values alone. A null text is added as an empty one, and
// an unknown kind leaves the cell as it was.
xls::Cell& PutPropertyValue(xls::Row* row, unsigned column, const viewer::PropertySetData& record, double factor)
{
    xls::Cell& cell = row->cells[column];
    switch (record.valueKind) {
    case viewer::ValueText: cell.value.AddText(record.text ? record.text : L""); break;
    case viewer::ValueReal:
    case viewer::ValueInteger: cell.value.AddNumber(record.number * factor); break;
    case viewer::ValueBoolean: cell.value.AddBool(record.number != 0.0); break;
    default: break;
    }
    return cell;
}

void Exporter::FillPropertyCells(property::FastIterator& properties, xls::Row* row, std::uint64_t id)
{
    properties.Load(id);
    for (properties.First(); !properties.Done(); properties.Next()) {
        const viewer::PropertySetData& record = properties.Current();
        // Find also selects the columns that ForEachFound visits below, so no other search of this
        // map may come between the two.
        if (!record.name || !property_columns.Find(record.name))
            continue;
        const std::wstring set = properties.SetName ? properties.SetName : L"";
        property_columns.ForEachFound([&](unsigned number) {
            const Column* column = Columns[number];
            // A column without a set takes the property from any set, so several records of one
            // object can meet in the same cell.
            if (!column->Set.empty() && column->Set != set)
                return;
            xls::Cell& cell = PutPropertyValue(row, number, record, column->Unit.Factor(record.unit));
            // A value whose unit is not the one the column converts from is shown as text with its
            // own unit. SumColumn then flags the cell with a warning instead of adding up figures
            // of different units.
            if (!SameUnit(record.unit, column->Unit.OriginalName)) {
                const std::wstring unit = AnsiToWide(record.unit ? record.unit : "");
                std::wstring text = cell.value.ToString() + L" " + unit;
                // The cell is emptied first because the new text already contains what it held.
                cell.value = xls::Value();
                cell.value.kind = xls::Value::Text;
                cell.value.text = std::move(text);
            }
            // Colouring comes last, as the gradient is looked up by the final value and by whether
            // it is still a number.
            if (column->HasColors())
                ColorCell(row, number, column->Gradient);
        });
    }
}

// The material text and the volume are worked out at most once per object, on the first column
// that needs them; further columns reuse them, each volume with the factor of its own unit. Cells
// are replaced here, not added to.
void Exporter::FillComputedCells(xls::Row* row, std::uint64_t id)
{
    const int plugin = objects::g_info.PluginId;
    bool have_materials = false, have_volume = false;
    std::wstring materials;
    double volume = 0.0;
    for (unsigned number : computed_columns) {
        const Column* column = Columns[number];
        xls::Cell& cell = row->cells[number];
        switch (column->Type) {
        case TypeMaterials:
            if (!have_materials) {
                materials = objects::g_info.MaterialsText(id);
                have_materials = true;
            }
            cell.value = xls::Value();
            cell.value.kind = xls::Value::Text;
            cell.value.text = materials;
            break;
        case TypeVolume:
            if (!have_volume) {
                // An object without geometry gets the volume 0, so its cell still holds a number
                // and can be summed.
                volume = first_geometry(plugin, id) ? get_volume(plugin, id) : 0.0;
                have_volume = true;
            }
            cell.value = xls::Value();
            cell.value.kind = xls::Value::Number;
            cell.value.number = volume * column->Unit.Factor("m3");
            break;
        case TypeObjectLink: {
            std::wstring link = objects::g_info.LinkText(id);
            cell.value = xls::Value();
            cell.value.kind = xls::Value::Text;
            cell.value.text = link;
            // The cell shows the short link text, while the link behind it also carries the
            // project path taken at the start of the build.
            cell.link = L"teskar://" + ProjectPath + L"?" + link;
            break;
        }
        default: break;
        }
        if (column->HasColors())
            ColorCell(row, number, column->Gradient);
    }
}

void Exporter::FillClassificationCells(classification::Iterator& classifications, xls::Row* row, std::uint64_t id)
{
    for (classifications.Begin(id); !classifications.Done(); classifications.Next()) {
        const viewer::ClassificationReference* reference = classifications.Reference();
        const viewer::Classification* system = classifications.CurrentClassification();
        // A record lacking either half can't be matched to a column or shown.
        if (!reference || !system)
            continue;
        if (!classification_columns.Find(classification::ClassificationText(*system)))
            continue;
        const std::wstring text = classification::ReferenceText(*reference);
        classification_columns.ForEachFound([&](unsigned number) {
            // An object can have several references in one classification; they are all added to
            // the same cell.
            row->cells[number].value.AddText(text);
            if (Columns[number]->HasColors())
                ColorCell(row, number, Columns[number]->Gradient);
        });
    }
}

void Exporter::FillMaterialCells(material::Iterator& materials, xls::Row* row, std::uint64_t id)
{
    materials.Load(id);
    std::vector<Material> layers;
    layers.reserve(materials.Records.size());
    for (const viewer::Material3& record : materials.Records) {
        const std::wstring name = record.name ? record.name : L"";
        if (material_columns.Find(name)) {
            material_columns.ForEachFound([&](unsigned number) {
                const Column* column = Columns[number];
                xls::Cell& cell = row->cells[number];
                // Layers of the same material add up: 0.1 and 0.05 with a factor of 1000 give 100
                // and then 150. The sum is made on the number directly once the cell holds one.
                if (record.thickness != 0.0) {
                    const double t = record.thickness * column->Unit.Factor("m");
                    if (cell.value.kind == xls::Value::Number)
                        cell.value.number += t;
                    else
                        cell.value.AddNumber(t);
                } else {
                    // Without a thickness there is nothing to add up, so a mark tells that the
                    // object has the material.
                    cell.value = xls::Value();
                    cell.value.kind = xls::Value::Text;
                    cell.value.text = CheckMark;
                    cell.alignment = 2;
                }
                if (column->HasColors())
                    ColorCell(row, number, column->Gradient);
            });
        }
        // Stored whether or not a column asked for the material by name, so that a column's Index
        // counts all layers in the host's order.
        layers.push_back({name, record.thickness});
    }
    for (unsigned number : layer_columns) {
        const Column* column = Columns[number];
        // With two layers the valid indexes are 0 and 1; a column asking for Index 2 keeps an
        // empty cell for this object.
        if (column->Index < 0 || static_cast<std::size_t>(column->Index) >= layers.size())
            continue;
        const Material& layer = layers[static_cast<std::size_t>(column->Index)];
        xls::Cell& cell = row->cells[number];
        if (column->Type == TypeLayerMaterial) {
            cell.value = xls::Value();
            cell.value.kind = xls::Value::Text;
            cell.value.text = layer.Name;
        } else if (layer.Thickness != 0.0) {
            // A layer of zero thickness leaves the cell empty instead of showing 0.
            cell.value.AddNumber(layer.Thickness * column->Unit.Factor("m"));
        }
        if (column->HasColors())
            ColorCell(row, number, column->Gradient);
    }
}

// Expects the value to be final, since its kind decides which rule of the gradient is asked. An
// empty cell asks none.
void ColorCell(xls::Row* row, unsigned column, const predicate::Gradient& gradient)
{
    xls::Cell& cell = row->cells[column];
    std::uint32_t color = 0;
    switch (cell.value.kind) {
    case xls::Value::Text: color = gradient.ColorForText(cell.value.text); break;
    case xls::Value::Number: color = gradient.ColorForNumber(cell.value.number); break;
    case xls::Value::Bool: color = gradient.ColorForBool(cell.value.number != 0.0); break;
    default: break;
    }
    // 0 means that the gradient has no colour for this value, so a fill set earlier stays and pure
    // black can't be used as a fill.
    if (color != 0)
        cell.user_fill_color = color & 0xFFFFFFu;
    if (cell.user_fill_color != xls::NotSet) {
        const double r = cell.user_fill_color & 0xFF;
        const double g = (cell.user_fill_color >> 8) & 0xFF;
        const double b = (cell.user_fill_color >> 16) & 0xFF;
        // Picks black or white text by the weighted brightness of the fill. Yellow, 0x00FFFF, has
        // 0.299 + 0.587 = 0.886 and gets black text; blue, 0xFF0000, has 0.114 and gets white.
        cell.user_font_color = (0.299 * r + 0.587 * g + 0.114 * b) / 255.0 > 0.5 ? 0u : 0xFFFFFFu;
    }
}

}  // namespace exporter
