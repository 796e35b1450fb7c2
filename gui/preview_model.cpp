// The preview page: colouring the model from the report, and keeping the
// host's selection and the current row together.
#include "gui/preview_page.h"

#include "gui/columns_page.h"
#include "model/color_rules.h"
#include "model/object_info.h"
#include "base/host_api.h"
#include "base/plugin_base.h"
#include "data/settings.h"
#include "windows/plugin_services.h"
#include "qd/grids/tree_grid.h"
#include "report/exporter.h"

namespace gui {

namespace {

// Colours the host's objects from the report's selector and columns, and carries the selection
// between the grid and the host. Colour changes run inside nested ColorUpdateScope objects. A row
// is turned into object ids by walking its subtree and is then selected in the host. The way back
// finds the row of the host's current product and selects it with the grid's handler detached.
// settings->autoSelect decides whether a row change or a double-click selects.
std::int32_t plugin_id() { return vcl_qd::Services()->Base().PluginId(); }

void colorObjectCallback(void*, predicate::ColorTree::Node* node, const predicate::Color& color)
{
    if (color.Color != predicate::NoColor)
        set_object_color(plugin_id(), node->id, color.Color, 0);
    else
        set_object_default_color(plugin_id(), node->id, 0);
    if (objects::g_info.Nesting == 0)
        invalidate(plugin_id());
}

void step_default_color(int plugin, std::uint64_t id) { set_default_color(plugin, id); }

} // namespace

void TformPreview::actionUpdateColorsOnExecute(TObject*)
{
    // This scope spans the whole method, while the inner ones close after their own step. The
    // order matters: everything goes back to default first, then the selector's colours are
    // written, then the columns colour their objects on top.
    objects::ColorUpdateScope outer(objects::g_info);
    {
        objects::ColorUpdateScope own(objects::g_info);
        set_object_default_color(plugin_id(), get_all_objects_id(plugin_id()), 0);
    }
    const std::vector<std::uint64_t> scope = ScopeObjects(report->Selector);
    {
        objects::ColorUpdateScope own(objects::g_info);
        predicate::ForEachObjectColor(objects::g_info, report->Selector.Include, colorObjectCallback, this,
                                      step_default_color);
    }
    for (exporter::Column* column : report->Columns.Items)
        column->ColorObjects(scope);
    objects::g_info.ShowOnly(scope, true);
}

void TformPreview::actionRestoreDefaultColorsOnExecute(TObject*)
{
    objects::ColorUpdateScope bracket(objects::g_info);
    set_object_default_color(plugin_id(), get_all_objects_id(plugin_id()), 0);
}

Smp_Node* TformPreview::nodeOfRow(int row) { return grid->getNode(row == -1 ? grid->Row() : row); }

void TformPreview::selectRowObjects(int row)
{
    Smp_Node* node = nodeOfRow(row);
    // A row of -1 stands for the grid's current row.
    if (!node)
        return;
    std::vector<std::uint64_t> ids;
    // The walk stops at the first node after the subtree, so a group row selects the objects of
    // all its descendants. Rows with object_id 0 add nothing.
    const Smp_Node* end = node->next_after_subtree();
    for (Smp_Node* each = node; each && each != end; each = each->next())
        if (const std::uint64_t id = static_cast<xls::Row*>(each)->object_id)
            ids.push_back(id);
    const std::uint64_t all = get_all_objects_id(plugin_id());
    select(plugin_id(), all, 0);
    unselect_openings(plugin_id(), all);
    select_many(plugin_id(), ids.data(), static_cast<std::int32_t>(ids.size()), 2);
    apply_select_rules(plugin_id());
    if (objects::g_info.Nesting == 0)
        invalidate(plugin_id());
}

void TformPreview::gridOnSelectCell(int, int row, bool&)
{
    if (settings->autoSelect)
        selectRowObjects(row);
}

void TformPreview::gridOnBeforeDblClick()
{
    // With autoSelect on, gridOnSelectCell has already selected the row's objects.
    if (settings->autoSelect)
        return;
    int column = -1;
    int row = -1;
    grid->GetCellFromCursor(column, row);
    selectRowObjects(row);
}

void TformPreview::selectCurrentObjectRow()
{
    if (!settings->autoSelect)
        return;
    xls::Row* node = report->RowOfObject(get_current_product(plugin_id()));
    if (!node)
        return;
    // Following the host must not select in the host again.
    TSelectCellEvent handler = std::move(grid->OnSelectCell);
    // A moved-from handler need not be empty, so it is cleared explicitly.
    grid->OnSelectCell = nullptr;
    grid->select_node(node, false, false);
    grid->OnSelectCell = std::move(handler);
}

} // namespace gui
