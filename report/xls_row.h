// A row of the in-memory report sheet: a tree node with its cells.
#pragma once

#include "qd/smp_node.h"
#include "report/xls_cell.h"

#include <cstdint>
#include <vector>

namespace xls {

class Row : public Smp_Node {
public:
    // A new, expanded row with cell_count empty cells.
    explicit Row(std::size_t cell_count = 0, std::uint64_t object_id = 0);

    // 0 for the root, group, summary and spacing rows.
    std::uint64_t object_id = 0;
    // The colour the colour rules gave the object.
    std::uint32_t object_color = NotSet;
    // The hierarchical row number ("1", "1.2").
    Cell number;
    // The number of objects below the row.
    Cell count;
    // One cell per report column.
    std::vector<Cell> cells;
    // Child rows that close the row's block; null when there are none.
    Row* summary_row = nullptr;
    Row* spacing_row = nullptr;

    Row* Parent() const { return static_cast<Row*>(parent); }
    Row* FirstChild() const { return static_cast<Row*>(first_child); }
    Row* NextSibling() const { return static_cast<Row*>(next_sibling); }
    // The summary or spacing row of this row's parent.
    bool IsClosingRowOf(const Row* holder) const { return this == holder->summary_row || this == holder->spacing_row; }

    // Fill and borders for the number cell, the count cell and every value
    // cell; font colours of value cells stay.
    void SetStyle(std::uint32_t fill, const Borders& borders);
    // Font, fill and borders of a group row, the same on every cell.
    void SetGroupStyle(std::uint32_t fill, std::uint32_t font, const Borders& borders);
};

}  // namespace xls
