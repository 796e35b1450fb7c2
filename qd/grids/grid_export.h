// Writing what a column grid shows to a file: semicolon-separated text or an
// .xlsx workbook with the grid's widths, alignment, colours, borders and
// spanning cells. The content comes from the owner as for drawing.
#pragma once

#include "platform/vcl/dialogs.h"

#include <string>
#include <vector>

class QD_column_grid;
namespace xlsw {
class Document;
}

// The grids' save dialog: overwriting asks first, and a check box below
// the file list opens the written file in its default program.
class QD_save_dialog : public TSaveDialog {
public:
    explicit QD_save_dialog(TComponent* owner);
    // Whether the written file is opened; kept across uses of the dialog.
    bool OpenInDefaultProgram = true;
    bool Execute(HWND parent) override;
    using TSaveDialog::Execute;
};

// One merged range of the sheet: first and last column and row.
struct MergedCell {
    int col1, row1, col2, row2;
};

// Fills the first worksheet of a workbook from a grid.
class GridToXlsExporter {
public:
    GridToXlsExporter(QD_column_grid* grid, xlsw::Document& xls);
    // Joins the range of a spanning cell with the listed ones.
    static void merge_into(std::vector<MergedCell>& list, MergedCell range);

private:
    void write_cell(int col, int row);

    QD_column_grid* grid_;
    xlsw::Document& xls_;
    int column_count_ = 0;
    std::vector<MergedCell> merged_;
};

// A CSV field of a cell text: in double quotes, inner quotes doubled, and a
// leading apostrophe before a text a spreadsheet program would take for a
// formula (starting with =, +, - or @, plain signed numbers left alone).
std::wstring grid_csv_field(const std::wstring& text);

// The number a right-aligned cell text stands for, in the user's locale:
// blanks (with the no-break space) and thousands separators go, '.' and ','
// are the decimal separator. False when the text is no number.
bool grid_text_to_number(const std::wstring& text, double& value);
