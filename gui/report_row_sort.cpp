/*
 * Reorders a row tree in place, with no row created or deleted. One order value is handed down a
 * recursion that sorts the lower levels first, then unlinks a node's rows and appends them again
 * in their new order. Rows that close a node stay out of the sort and go back behind the others.
 */
#include "gui/report_row_sort.h"

#include "report/xls_row.h"

#include <algorithm>
#include <vector>

namespace gui {

namespace {

struct RowOrder {
    int cell;
    bool ascending;

    const xls::Value& value(const xls::Row* row) const
    {
        // Stands in for a cell the row does not have, so rows of different lengths can still be
        // compared.
        static const xls::Value empty;
        if (cell < 0)
            return row->count.value;
        return static_cast<std::size_t>(cell) < row->cells.size() ? row->cells[static_cast<std::size_t>(cell)].value
                                                                  : empty;
    }
    bool operator()(const xls::Row* a, const xls::Row* b) const
    {
        // Descending order swaps the operands rather than negating the result, so equal rows still
        // compare as equal and the stable sort keeps their order.
        return ascending ? xls::Value::Less(value(a), value(b)) : xls::Value::Less(value(b), value(a));
    }
};

void sort_children(xls::Row* node, const RowOrder& order)
{
    if (node->is_not_expandable() || !node->first_child)
        return;
    // A single child needs no ordering, but its own children may.
    if (node->first_child == node->last_child) {
        sort_children(node->FirstChild(), order);
        return;
    }
    // Collected before any unlinking, because unlinking changes the sibling chain this loop
    // follows.
    std::vector<xls::Row*> rows;
    for (xls::Row* child = node->FirstChild(); child; child = child->NextSibling())
        if (!child->IsClosingRowOf(node))
            rows.push_back(child);
    for (xls::Row* row : rows)
        if (row->first_child)
            sort_children(row, order);
    std::stable_sort(rows.begin(), rows.end(), order);
    // Relink: the sorted rows, then the summary row, then the spacing row.
    for (xls::Row* row : rows)
        row->unlink();
    // The parent test keeps a summary row that is not linked under this node from being moved into
    // it.
    xls::Row* summary = node->summary_row && node->summary_row->parent == node ? node->summary_row : nullptr;
    xls::Row* spacing = node->spacing_row && node->spacing_row->parent == node ? node->spacing_row : nullptr;
    if (summary)
        summary->unlink();
    if (spacing)
        spacing->unlink();
    for (xls::Row* row : rows)
        node->append_child(row);
    if (summary)
        node->append_child(summary);
    if (spacing)
        node->append_child(spacing);
}

} // namespace

void SortReportRows(xls::Row* root, int cell, bool ascending)
{
    sort_children(root, RowOrder{cell < 0 ? -1 : cell, ascending});
}

} // namespace gui
