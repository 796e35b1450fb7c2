// The cells of a worksheet, kept compact: the rows in order, each with its
// cells in column order in sixteen bytes apiece, and every text once in one
// UTF-8 buffer that cells refer to by index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xlsx {

// The columns (A to XFD) and rows of a worksheet.
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

// One stored cell.
struct CellSlot {
    // SharedText exists only while a sheet is read: text is then the index
    // of a shared string not yet read.
    enum Kind : std::uint8_t { Blank, Number, Text, Boolean, Error, SharedText };
    std::uint16_t col = 0;
    Kind kind = Blank;
    std::uint32_t text = 0;  // Text, Error: index of the text in the store
    double number = 0.0;     // Number: the value; Boolean: 1 or 0
};

// A cell with its row, as cells that come out of order wait to be merged.
struct PlacedSlot {
    int row = 0;
    CellSlot slot;
};

// The cells of one sheet and their texts.
class CellStore {
public:
    // One row holding at least one cell.
    struct Row {
        int row = 0;
        std::vector<CellSlot> cells;
    };

    // The cell at (col, row), or null.
    const CellSlot* Find(int col, int row) const;
    // Stores a cell, or erases it when it is blank: O(log rows) plus the
    // cells of its row.
    void Set(int row, const CellSlot& slot);
    // Whether a cell at (col, row) would come after every stored one.
    bool After(int col, int row) const;
    // Stores a non-blank cell that comes after every stored one, in O(1).
    void Append(int row, const CellSlot& slot);
    // Applies cells that came after the stored ones, in the order given: a
    // later cell replaces an earlier one of the same place, a blank one
    // erases it. O(n log n) in the cells given, O(n) in the stored ones.
    void Merge(std::vector<PlacedSlot> later);

    // Zero-based index of the last row / column holding a cell, or -1.
    int LastRow() const { return rows_.empty() ? -1 : rows_.back().row; }
    int LastCol() const { return static_cast<int>(columnCells_.size()) - 1; }
    std::size_t Count() const { return count_; }

    // Keeps a text; its index for CellSlot::text.
    std::uint32_t AddText(std::string_view utf8);
    std::string_view Text(std::uint32_t index) const;

    // The rows, for a pass over every cell.
    std::vector<Row>& Rows() { return rows_; }
    const std::vector<Row>& Rows() const { return rows_; }

    void Clear();

private:
    void Counted(int col, int delta);

    std::vector<Row> rows_;
    std::vector<std::uint32_t> columnCells_;  // cells per column, no trailing zero
    std::size_t count_ = 0;
    std::string textBytes_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> texts_;  // offset, size
};

}  // namespace xlsx
