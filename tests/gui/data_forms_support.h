// Helpers of the data panel and attribution dialog tests: a person's clicks
// on grid cells and tree signs, and the panel's tree as text.
#pragma once

#include "gui/form_properties.h"
#include "qd/grids/tree_grid.h"

#include <string>

namespace lumora_test {

// Clicks the middle of a cell (display column and row, fixed ones counted).
void ClickCell(QD_tree_grid* grid, int column, int row, bool twice = false);
// Clicks the expand/collapse sign of the node's row.
void ClickSign(QD_tree_grid* grid, Smp_Node* node);
// The node of the panel with that label path ("Environmental impact/CO2"),
// or null.
PropertiesTree* FindNode(TFormProperties& panel, const std::wstring& path);
// The tree, one line per node: label, " = value", " [unit]", " +" when it
// is expanded and has children; indented by depth.
std::string TreeDump(PropertiesTree& root);
// The rows the grid shows now, one line per row: the cells' texts of the
// columns, separated by " | ".
std::string RowsDump(QD_tree_grid* grid);

} // namespace lumora_test
