/*
 * Shows the plugin record of one model object as a tree of labelled values. setObject looks the
 * record up in the data map, buildTree makes new nodes under root, and the grid then asks
 * gridPropertiesCellData for the cells of each node. The grid is given the address of root once,
 * so root stays the same object and only its children are replaced. Clicks on a tree sign are
 * stored by label in expandedByLabel and read at the next rebuild, so an opened group stays open
 * when another object is shown.
 */
#include "gui/form_properties.h"

#include "platform/vcl/sysutils.h"
#include "base/plugin_base.h"
#include "data/lumora_data_tab.h"
#include "data/lumora_map.h"
#include "windows/plugin_services.h"

namespace {

const INIT_GRID kPanelGrid = {3, 2, 1, 0, 1, "GridColumns", 0, 0};

// Ordered as PanelColumn, whose values are the column ids.
const GRID_COLUMN kPanelColumns[3] = {
    {"Name", L"column.Name", nullptr, 120, false},
    {"Value", L"column.Value", L"8888888888888", 0, false},
    {"Unit", L"column.Unit", nullptr, 50, false},
};

enum PanelColumn { NameColumn = 0, ValueColumn = 1, UnitColumn = 2 };

// Called from the initialiser list, before the base class exists; null without services.
cpp::PluginBase* ServicesBase()
{
    vcl_qd::PluginServices* services = vcl_qd::Services();
    return services ? &services->Base() : nullptr;
}

} // namespace

// Leaves the tree empty; the first setObject call fills it.
TFormProperties::TFormProperties() : vcl_qd::Window(ServicesBase())
{
    SetName(L"FormProperties");
    SetBorderStyle(bsNone);
    SetBounds(0, 0, 651, 338);
    Font()->SetName(L"Tahoma");
    Font()->SetSize(8);

    gridProperties = new QD_tree_grid(this);
    gridProperties->SetName(L"gridProperties");
    gridProperties->SetParent(this);
    gridProperties->SetAlign(alClient);
    gridProperties->SetShowBorder(false);
    gridProperties->SetDefaultDrawing(false);
    gridProperties->setUseChecks(false);
    // Both callbacks are in place before initPanelGrid hands the grid its root.
    gridProperties->OnCellData = [this](TObject* sender, GridCellData& cell) { gridPropertiesCellData(sender, cell); };
    gridProperties->OnTreeSignClick = [this](TObject* sender, Smp_Node* node, bool expanded) {
        return gridPropertiesTreeSignClick(sender, node, expanded);
    };
    initPanelGrid();
}

TFormProperties::~TFormProperties()
{
    // The grid shows the root, which goes with the panel's members: the grid
    // goes first.
    delete gridProperties;
    gridProperties = nullptr;
}

void TFormProperties::initPanelGrid()
{
    gridProperties->init_grid(&kPanelGrid, kPanelColumns, &root, false);
    gridProperties->setShowButtonAndMenu(false);
}

// Without services or without a record the old nodes are removed, so the panel never keeps showing
// the previous object.
void TFormProperties::setObject(std::uint64_t id)
{
    vcl_qd::PluginServices* services = vcl_qd::Services();
    // A borrowed pointer into the data map: it holds only as long as the map keeps that record.
    current = services ? services->DataMap().Find(id) : nullptr;
    if (current)
        buildTree();
    else
        root.delete_children();
    gridProperties->ForceRedraw(true);
}

// Needs a non-null current, which setObject has tested.
void TFormProperties::buildTree()
{
    root.delete_children();
    root.name = L"Lumora Data";
    root.value.clear();
    root.unit.clear();
    root.bold = true;
    root.set_expanded(true);

    const LumoraDataTab& tab = *current;
    const std::wstring u = QuantityUnitText(tab.unitOfRef);
    // A quantity of zero is shown without a unit.
    const std::wstring quantityUnit = tab.quantity != 0.0 ? MeasureUnitText(tab.unit) : L"";

    // Each node goes after its preceding sibling, so the order is the order
    // of the calls; remembered nodes take the state the user gave their label.
    auto add = [this](Smp_Node* parent, std::wstring label, std::wstring value, std::wstring unit, bool bold,
                      bool remembered) {
        // The tree takes the node over through one of the two insert calls; delete_children on the
        // root removes it again.
        auto* node = new PropertiesTree(std::move(label), std::move(value), std::move(unit), bold);
        if (parent->last_child)
            parent->last_child->insert_after(node);
        else
            parent->insert_first_child(node);
        // try_emplace returns the stored state or enters the label as collapsed. The key is
        // node->name, because label has been moved from.
        if (remembered)
            node->set_expanded(expandedByLabel.try_emplace(node->name, false).first->second);
        return node;
    };
    // Adds a reference value and its total. A reference of 2.5 with unit "t", u as "m2" and a
    // quantity of 4 gives "2.5 t/m2" and "10 t". With a null label both rows hang directly under
    // parent, without a group of their own.
    auto figure = [&](Smp_Node* parent, const wchar_t* label, double reference, const std::wstring& unit,
                      bool remembered) {
        Smp_Node* group = label ? add(parent, label, L"", L"", false, remembered) : parent;
        add(group, L"Reference", FloatToStr(reference), unit + L"/" + u, false, false);
        add(group, L"Total", FloatToStr(reference * tab.quantity), unit, false, false);
    };

    add(&root, L"Excel file name", tab.ExcelFileName, L"", false, true);
    add(&root, L"Quantity", FloatToStr(tab.quantity), quantityUnit, false, false);
    Smp_Node* classification = add(&root, L"Classification", L"", L"", true, true);
    add(classification, L"Element IFC", tab.elementIFC, L"", false, false);
    add(classification, L"Class Lumora", tab.classLumora, L"", false, false);
    Smp_Node* code = add(classification, L"Code", L"", L"", false, true);
    add(code, L"BCCA", tab.BCCA, L"", false, false);
    add(code, L"Unicode", tab.unicode, L"", false, false);
    add(classification, L"Description", tab.Description, L"", false, false);
    add(classification, L"Unit of ref.", L"", u, false, false);
    Smp_Node* impact = add(&root, L"Environmental impact", L"", L"", true, true);
    figure(impact, L"CO2", tab.CO2reference, L"t", true);
    figure(impact, L"H2O", tab.H2Oreference, L"m3", true);
    figure(impact, L"Energy", tab.energyReference, L"MJ", true);
    Smp_Node* budget = add(&root, L"Budget", L"", L"", true, true);
    figure(budget, nullptr, tab.budgetReference, L"EUR", false);
}

void TFormProperties::gridPropertiesCellData(TObject*, GridCellData& cell)
{
    if (cell.row < gridProperties->FixedRows())
        return;
    // The cast relies on the tree holding only PropertiesTree nodes, which is true of root and of
    // those buildTree adds.
    auto* node = static_cast<PropertiesTree*>(cell.item);
    if (!node) {
        cell.set_whole_row_text(Plugin() ? Plugin()->LocalizedText("text.NoData") : std::wstring());
        return;
    }
    switch (cell.colId) {
    case NameColumn:
        cell.text = node->name;
        if (node->bold)
            cell.set_state(gcsBold);
        break;
    case ValueColumn: cell.text = node->value; break;
    case UnitColumn: cell.text = node->unit; break;
    default: break;
    }
}

// The state belongs to the label, not to the object or node, so it outlives the nodes that
// buildTree deletes.
bool TFormProperties::gridPropertiesTreeSignClick(TObject*, Smp_Node* node, bool expanded)
{
    if (auto* tree = static_cast<PropertiesTree*>(node))
        expandedByLabel[tree->name] = expanded;
    return expanded;
}
