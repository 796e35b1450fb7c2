/*
 * Keeps rows in order and the cells of each row in column order, and finds both by binary search.
 * Cells that arrive in order go in by Append once After has agreed, single changes by Set, and a
 * batch that came out of order by Merge, which rebuilds the rows in one pass. All three keep the
 * count per column and the total in step through Counted. Texts lie apart from the cells, which
 * refer to them by index.
 */
#include "platform/xls/xlsx_cell_store.h"

#include "platform/xls/xls_errors.h"

#include <algorithm>
#include <limits>

namespace xlsx {

namespace {

bool RowBefore(const CellStore::Row& row, int number)
{
    return row.row < number;
}

bool CellBefore(const CellSlot& cell, int col)
{
    return cell.col < col;
}

}  // namespace

const CellSlot* CellStore::Find(int col, int row) const
{
    const auto r = std::lower_bound(rows_.begin(), rows_.end(), row, RowBefore);
    if (r == rows_.end() || r->row != row)
        return nullptr;
    const auto c = std::lower_bound(r->cells.begin(), r->cells.end(), col, CellBefore);
    return c == r->cells.end() || c->col != col ? nullptr : &*c;
}

void CellStore::Set(int row, const CellSlot& slot)
{
    auto r = std::lower_bound(rows_.begin(), rows_.end(), row, RowBefore);
    if (r == rows_.end() || r->row != row) {
        // Erasing in a row that is not stored changes nothing, and must not leave an empty row
        // behind.
        if (slot.kind == CellSlot::Blank)
            return;
        r = rows_.insert(r, Row{row, {}});
    }
    auto c = std::lower_bound(r->cells.begin(), r->cells.end(), slot.col, CellBefore);
    const bool present = c != r->cells.end() && c->col == slot.col;
    if (slot.kind == CellSlot::Blank) {
        if (!present)
            return;
        r->cells.erase(c);
        Counted(slot.col, -1);
        // An empty row must go: After reads the last cell of the last row, and LastRow counts on
        // each row holding one.
        if (r->cells.empty())
            rows_.erase(r);
    } else if (present) {
        *c = slot;
    } else {
        r->cells.insert(c, slot);
        Counted(slot.col, 1);
    }
}

bool CellStore::After(int col, int row) const
{
    if (rows_.empty())
        return true;
    const Row& last = rows_.back();
    return row > last.row || (row == last.row && col > last.cells.back().col);
}

void CellStore::Append(int row, const CellSlot& slot)
{
    // The caller makes sure that After holds for this place; a cell out of order would break the
    // binary searches.
    if (rows_.empty() || rows_.back().row != row)
        rows_.push_back(Row{row, {}});
    rows_.back().cells.push_back(slot);
    Counted(slot.col, 1);
}

void CellStore::Merge(std::vector<PlacedSlot> later)
{
    const auto before = [](const PlacedSlot& a, const PlacedSlot& b) {
        return a.row != b.row ? a.row < b.row : a.slot.col < b.slot.col;
    };
    // The sort is stable, so cells of one place keep the order given, and the pass below can let
    // the last one stand.
    std::stable_sort(later.begin(), later.end(), before);
    // Of the cells at one place, the last given stands.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < later.size(); ++i) {
        // In a sorted list, not before means the same place. For B2=1, B2=2, C2=3, kept becomes 1,
        // stays 1 while B2 takes the 2, then becomes 2.
        if (kept > 0 && !before(later[kept - 1], later[i]))
            later[kept - 1] = later[i];
        else
            later[kept++] = later[i];
    }
    later.resize(kept);

    std::vector<Row> merged;
    merged.reserve(rows_.size());
    // The counts start from nothing because take counts each cell of the merged rows again.
    columnCells_.clear();
    count_ = 0;
    std::size_t next = 0;  // into later
    const auto take = [&](Row& row) {
        if (row.cells.empty())
            return;
        for (const CellSlot& cell : row.cells)
            Counted(cell.col, 1);
        merged.push_back(std::move(row));
    };
    auto stored = rows_.begin();
    while (stored != rows_.end() || next < later.size()) {
        // The lower of the two next row numbers: stored rows 2 and 5 with later cells in row 3
        // give 2, 3, 5.
        const int rowNumber = next < later.size() && (stored == rows_.end() || later[next].row < stored->row)
                                  ? later[next].row
                                  : stored->row;
        Row row{rowNumber, {}};
        std::vector<CellSlot> old;
        if (stored != rows_.end() && stored->row == rowNumber)
            old = std::move((stored++)->cells);
        auto o = old.begin();
        for (; next < later.size() && later[next].row == rowNumber; ++next) {
            const CellSlot& cell = later[next].slot;
            for (; o != old.end() && o->col < cell.col; ++o)
                row.cells.push_back(*o);
            // The stored cell at this place is passed over, whether the later one replaces or
            // erases it.
            if (o != old.end() && o->col == cell.col)
                ++o;
            if (cell.kind != CellSlot::Blank)
                row.cells.push_back(cell);
        }
        row.cells.insert(row.cells.end(), o, old.end());
        take(row);
    }
    rows_ = std::move(merged);
}

std::uint32_t CellStore::AddText(std::string_view utf8)
{
    constexpr std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    // Offsets, sizes and indexes are kept in 32 bits, so the buffer and the number of texts must
    // both fit.
    if (textBytes_.size() + utf8.size() > limit || texts_.size() >= limit)
        throw EXLSReadError("The texts of the worksheet come to more than 4 GB.");
    texts_.emplace_back(static_cast<std::uint32_t>(textBytes_.size()), static_cast<std::uint32_t>(utf8.size()));
    textBytes_.append(utf8);
    return static_cast<std::uint32_t>(texts_.size() - 1);
}

std::string_view CellStore::Text(std::uint32_t index) const
{
    const auto [offset, size] = texts_.at(index);
    return std::string_view(textBytes_).substr(offset, size);
}

void CellStore::Clear()
{
    rows_.clear();
    columnCells_.clear();
    count_ = 0;
    textBytes_.clear();
    texts_.clear();
}

void CellStore::Counted(int col, int delta)
{
    const auto index = static_cast<std::size_t>(col);
    if (delta > 0) {
        if (index >= columnCells_.size())
            columnCells_.resize(index + 1, 0);
        ++columnCells_[index];
        ++count_;
        return;
    }
    --columnCells_[index];
    --count_;
    // LastCol is the length less one, so trailing zeros must go. When counts 1, 0, 1 lose the last
    // cell, the list shrinks to one entry and LastCol falls from 2 to 0.
    while (!columnCells_.empty() && columnCells_.back() == 0)
        columnCells_.pop_back();
}

}  // namespace xlsx
