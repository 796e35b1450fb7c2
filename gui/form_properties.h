// The object data panel in the plugin's tab sheet: the plugin data of one
// model object as a small tree of labelled values with units. The labels are
// fixed English texts.
#pragma once

#include "windows/qd_window.h"
#include "qd/grids/tree_grid.h"
#include "qd/smp_node.h"

#include <cstdint>
#include <map>
#include <string>

struct LumoraDataTab;

// One row of the panel's tree: label, value and unit, and a bold mark.
class PropertiesTree : public Smp_Node {
public:
    PropertiesTree() = default;
    PropertiesTree(std::wstring label, std::wstring value, std::wstring unit, bool bold = false)
        : name(std::move(label)), value(std::move(value)), unit(std::move(unit)), bold(bold)
    {
    }

    std::wstring name;
    std::wstring value;
    std::wstring unit;
    bool bold = false;
};

class TFormProperties : public vcl_qd::Window {
public:
    // Reaches the plugin object through the window layer's services.
    TFormProperties();
    ~TFormProperties() override;

    // Shows the plugin data of the object; an object without data (or 0)
    // leaves only the root row.
    void setObject(std::uint64_t id);

    QD_tree_grid* gridProperties = nullptr;

    // The shown record (owned by the data map), or null.
    const LumoraDataTab* Current() const { return current; }
    PropertiesTree& Root() { return root; }
    // The state the user last gave each label; a label never seen is
    // collapsed.
    const std::map<std::wstring, bool>& ExpandedByLabel() const { return expandedByLabel; }

private:
    void initPanelGrid();
    void buildTree();
    void gridPropertiesCellData(TObject* sender, GridCellData& cell);
    bool gridPropertiesTreeSignClick(TObject* sender, Smp_Node* node, bool expanded);

    PropertiesTree root;
    LumoraDataTab* current = nullptr;
    std::map<std::wstring, bool> expandedByLabel;
};
