// Building the report sheet from the definition: objects, colours, column
// indexes, one row per object, then grouping, counts, sums and numbers.
#include "report/exporter.h"

#include "model/classification_iterator.h"
#include "model/color_rules.h"
#include "model/fast_iterator.h"
#include "model/material_iterator.h"
#include "model/object_info.h"
#include "model/scope_objects.h"
#include "base/host_api.h"

namespace exporter {

// Runs the steps in a fixed order: the columns must be indexed before rows are filled, and the
// rows grouped before anything is counted, summed or numbered. Until MapObjectRows refills it,
// object_row_map holds pointers from the build before, so RowOfObject belongs after the build and
// not inside the callback.
void Exporter::Build(ProgressCallback callback, void* data)
{
    progress = callback;
    progress_data = data;
    const wchar_t* path = get_loaded_ifc_path(objects::g_info.PluginId);
    // Set before any row is made, because the object link cells build their link from it.
    ProjectPath = path ? path : L"";
    Sheet.Clear();
    PrepareSheetColumns();
    CollectObjects();
    CollectObjectColors();
    IndexColumns();
    // CreateRows answers true when the callback stopped it. The later steps still run on the rows
    // made so far, giving a shorter but complete tree, and the definition stays marked for a
    // rebuild.
    NeedsRebuild = CreateRows();
    CollectGroupingColumns();
    GroupRows(&Sheet.root, ObjectRows, 0);
    CountRows(&Sheet.root);
    ComputeSums();
    NumberRows(&Sheet.root, std::wstring());
    MapObjectRows();
}

void Exporter::PrepareSheetColumns()
{
    // The root row needs a cell for each column, as the sums write their grand total into it by
    // column number.
    Sheet.root.cells.assign(Columns.Count(), xls::Cell());
    Sheet.columns.assign(Columns.Count(), xls::Column());
}

void Exporter::CollectObjects()
{
    // Some modes deliver their objects directly; for the others the answer is false and the
    // selector's rules filter the objects.
    if (!objects::ReadObjectsOfMode(Selector.Mode, ObjectIds))
        objects::g_info.Filter(ObjectIds, Selector);
}

void Exporter::StoreObjectColor(void* data, std::uint64_t id, const predicate::Color& color)
{
    // A later colour for the same object replaces the earlier one.
    static_cast<Exporter*>(data)->object_color_map[id] = color;
}

void Exporter::CollectObjectColors()
{
    object_color_map.clear();
    // The lambda captures nothing, so the exporter travels through the data pointer and is cast
    // back in StoreObjectColor.
    predicate::ForEachObjectColor(objects::g_info, Selector.Include,
        [](void* data, predicate::ColorTree::Node* node, const predicate::Color& color) {
            StoreObjectColor(data, node->id, color);
        },
        this, nullptr);
}

// Sorts the column numbers by how their cells are filled: three maps are searched by title while
// records are read, and two plain lists are walked once per object. A column of a type not named
// here gets into none of them, and its cells stay empty.
void Exporter::IndexColumns()
{
    property_columns.Clear();
    classification_columns.Clear();
    material_columns.Clear();
    computed_columns.clear();
    layer_columns.clear();
    for (std::size_t i = 0; i < Columns.Count(); ++i) {
        const Column* column = Columns[i];
        const auto number = static_cast<unsigned>(i);
        switch (column->Type) {
        case TypeProperty: property_columns.Add(column->Title(), number); break;
        case TypeClassification: classification_columns.Add(column->Title(), number); break;
        case TypeMaterialByName: material_columns.Add(column->Title(), number); break;
        case TypeMaterials:
        case TypeVolume:
        case TypeObjectLink: computed_columns.push_back(number); break;
        case TypeLayerMaterial:
        case TypeLayerThickness: layer_columns.push_back(number); break;
        default: break;
        }
    }
}

bool Exporter::ReportProgress(std::size_t i, std::size_t n)
{
    if (!progress)
        return true;
    // Row index 50 of 200 gives 5000 / 200 = 25, and the last one, 199, gives 99. The count can't
    // be zero, since the call comes from inside the loop over the objects.
    const unsigned percent = static_cast<unsigned>(i) * 100u / static_cast<unsigned>(n);
    return progress(progress_data, static_cast<int>(percent));
}

// Answers true when the callback asked to stop, false when all rows were made. The three iterators
// are created once and loaded anew for each object.
bool Exporter::CreateRows()
{
    ObjectRows.clear();
    const std::size_t n = ObjectIds.size();
    ObjectRows.reserve(n);
    const int plugin = objects::g_info.PluginId;
    property::FastIterator properties(plugin);
    classification::Iterator classifications(plugin);
    material::Iterator materials(plugin);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t id = ObjectIds[i];
        auto* row = new xls::Row(Columns.Count(), id);
        ApplyObjectColor(row, id);
        FillPropertyCells(properties, row, id);
        if (!computed_columns.empty())
            FillComputedCells(row, id);
        if (!classification_columns.Empty())
            FillClassificationCells(classifications, row, id);
        if (!material_columns.Empty() || !layer_columns.empty())
            FillMaterialCells(materials, row, id);
        // The row joins the list before the callback is asked, so a stopped build loses no
        // finished row.
        ObjectRows.push_back(row);
        if (!ReportProgress(i, n))
            return true;
    }
    return false;
}

void Exporter::MapObjectRows()
{
    object_row_map.clear();
    for (Smp_Node* node = Sheet.root.first_child; node; node = node->next()) {
        auto* row = static_cast<xls::Row*>(node);
        if (row->object_id == 0)
            continue;
        xls::Row* holder = row->Parent();
        // A row merged into an equal one maps to the row that holds it. If objects 7 and 9 were
        // merged under the row of 7, looking up either id answers that row.
        object_row_map[row->object_id] = holder && holder->is_not_expandable() ? holder : row;
    }
}

bool Exporter::IsHeavy() const
{
    if (Columns.HasColumnOfType(TypeVolume))
        return true;
    // 500 objects in 10 columns make 5000 cells and are not yet heavy; 501 objects make 5010 and
    // are. The objects counted are those last read into ObjectIds, while a volume column makes the
    // report heavy at any size.
    const auto cells = static_cast<unsigned>(ObjectIds.size()) * static_cast<unsigned>(Columns.Count());
    return cells > 5000u;
}

xls::Row* Exporter::RowOfObject(std::uint64_t id) const
{
    auto found = object_row_map.find(id);
    return found == object_row_map.end() ? nullptr : found->second;
}

}  // namespace exporter
