// The spreadsheet component as the plugin uses it to read a workbook: open an
// .xlsx file, take worksheet 0, ask its last used row and column, and read a
// cell's text or number by zero-based column and row (column first).
#pragma once

#include "platform/xls/xls_errors.h"
#include "platform/xls/xlsx_cell_store.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The value held by one cell.
struct TXLSCell {
    enum Kind { Blank, Number, Text, Boolean, Error };
    Kind kind = Blank;
    double number = 0.0;  // Number: the value; Boolean: 1 or 0
    std::wstring text;    // Text: the text; Error: the error code ("#N/A")
};

// One worksheet: its cells by (column, row), zero-based. A text that many
// cells share is kept once.
class TXLSWorksheet {
public:
    // Name of the sheet as the workbook lists it.
    std::wstring Name;

    // Zero-based index of the last row / column holding a value; -1 when the
    // sheet holds none.
    int LastRow() const { return cells_.LastRow(); }
    int LastCol() const { return cells_.LastCol(); }

    // The text of a cell: empty for an empty or missing cell, a number in
    // general notation with the user's decimal separator, "TRUE"/"FALSE",
    // an error's code.
    std::wstring AsString(int col, int row) const;
    // The number of a cell: a number (or a formula's cached number) as it
    // stands, a text read as a number in the user's locale (0.0 when it is
    // none), anything else 0.0.
    double AsFloat(int col, int row) const;
    // A copy of the cell, or none when it holds nothing.
    std::optional<TXLSCell> Cell(int col, int row) const;

    // Stores a cell; a blank one removes it. Either costs O(log n) plus the
    // cells of its row.
    void SetCell(int col, int row, const TXLSCell& cell);
    void Clear();
    // The number of cells holding a value.
    std::size_t CellCount() const { return cells_.Count(); }

    // The cells as the reader fills them.
    xlsx::CellStore& Store() { return cells_; }

private:
    xlsx::CellStore cells_;
};

// The sheets of a workbook, by index.
class TXLSWorksheets {
public:
    int Count() const { return static_cast<int>(sheets_.size()); }
    // Sheet by index; an index out of range throws EXLSReadError.
    TXLSWorksheet& operator[](int index);
    const TXLSWorksheet& operator[](int index) const;
    TXLSWorksheet& Add();
    void Clear() { sheets_.clear(); }

private:
    std::vector<std::unique_ptr<TXLSWorksheet>> sheets_;
};

// A workbook document. Created without owner; Read() loads Filename.
class TXLSReadWriteII5 {
public:
    TXLSReadWriteII5() = default;

    // Full path of the workbook file.
    std::wstring Filename;
    // The worksheets read: worksheet 0 of the workbook (the first one it
    // lists). Reading does not load the other sheets.
    TXLSWorksheets Sheets;

    // Reads Filename. A missing or unreadable file, one that is not a
    // regular file (a folder, a device, a pipe) or larger than MaxFileSize,
    // one that is no .xlsx workbook, a damaged archive, malformed XML, text
    // not valid in its part's encoding, a cell text longer than a cell can
    // hold or a sheet too large to hold throw EXLSReadError, and so does
    // running out of memory while reading; the sheets are then left empty.
    void Read();

    // The largest workbook file read.
    static constexpr long long MaxFileSize = 256LL * 1024 * 1024;
};

namespace xlsx {

// Reads worksheet 0 of the workbook held in bytes into sheet. Throws
// EXLSReadError on anything it cannot read.
void ReadFirstWorksheet(const std::string& bytes, TXLSWorksheet& sheet);

}  // namespace xlsx
