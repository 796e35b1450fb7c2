/*
 * Turns grid cells and tree nodes into mouse clicks, and trees and grids into text that tests can
 * compare. The click helpers work out a point from the grid's current layout and then process
 * pending events, so the result can be checked on return. The dumps read labels and cell texts
 * without changing anything.
 */
#include "tests/gui/data_forms_support.h"

#include "platform/vcl/sysutils.h"
#include "tests/support/ui_support.h"

namespace lumora_test {

void ClickCell(QD_tree_grid* grid, int column, int row, bool twice)
{
    const TRect cell = grid->CellRect(column, row);
    const int x = (cell.Left + cell.Right) / 2;
    const int y = (cell.Top + cell.Bottom) / 2;
    if (twice)
        ui_test::double_click(grid, x, y);
    else
        ui_test::click(grid, x, y);
    ui_test::process_events();
}

void ClickSign(QD_tree_grid* grid, Smp_Node* node)
{
    const int row = grid->getRowFromNodesMap(node);
    const int column = grid->get_col_nr(grid->treeColumnId());
    const TRect cell = grid->CellRect(column, row);
    // The sign sits just left of the node's text, so the point is 9 pixels before the node's
    // offset, measured from the left edge of the tree column.
    ui_test::click(grid, cell.Left + grid->GetNodeOffset(node, true) - 9, (cell.Top + cell.Bottom) / 2);
    ui_test::process_events();
}

PropertiesTree* FindNode(TFormProperties& panel, const std::wstring& path)
{
    Smp_Node* node = &panel.Root();
    size_t start = 0;
    // Each pass takes one label and goes down one level, so "A/B" looks for A under the root and
    // then for B under A. An empty path looks for a child with an empty label.
    while (start <= path.size()) {
        const size_t end = path.find(L'/', start);
        const std::wstring label = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        Smp_Node* child = node->first_child;
        while (child && static_cast<PropertiesTree*>(child)->name != label)
            child = child->next_sibling;
        if (!child)
            return nullptr;
        node = child;
        if (end == std::wstring::npos)
            break;
        start = end + 1;
    }
    return static_cast<PropertiesTree*>(node);
}

namespace {

void dump(PropertiesTree* node, int depth, std::string& out)
{
    out += std::string(2 * depth, ' ') + UTF8Encode(node->name);
    if (!node->value.empty())
        out += " = " + UTF8Encode(node->value);
    if (!node->unit.empty())
        out += " [" + UTF8Encode(node->unit) + "]";
    if (node->first_child && node->is_expanded())
        out += " +";
    out += "\n";
    // Children are dumped even under a collapsed node; only the plus sign shows the difference.
    for (Smp_Node* child = node->first_child; child; child = child->next_sibling)
        dump(static_cast<PropertiesTree*>(child), depth + 1, out);
}

} // namespace

std::string TreeDump(PropertiesTree& root)
{
    std::string out;
    dump(&root, 0, out);
    return out;
}

std::string RowsDump(QD_tree_grid* grid)
{
    std::string out;
    for (int r = 0; r < grid->RowCount(); ++r) {
        for (int c = 0; c < grid->ColCount(); ++c)
            out += (c ? " | " : "") + UTF8Encode(grid->GetCellText(c, r));
        out += "\n";
    }
    return out;
}

} // namespace lumora_test
