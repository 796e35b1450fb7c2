// The spreadsheet component as the report writer uses it to make a workbook:
// a document of worksheets with cells (text, number, yes/no, date-time,
// blank), cell styles, hyperlinks, merged cells, column widths, row outline
// levels and PNG pictures, written as an Excel 2007 (.xlsx) file.
//
// A document is kept in memory until Write, so that cells and styles can be
// set in any order and a document that is never written leaves no file; Write
// hands the rows to the workbook library one by one, freeing each. A document
// that is filled in row order can instead be written while it is filled:
// after BeginWrite each worksheet hands a row to the file as soon as a later
// row of it is set, so that memory does not grow with the sheet.
#pragma once

#include "platform/vcl/system.h"
#include "platform/xls/xlsx_hyperlinks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace xlsw {

// Colours are 0x00RRGGBB; NoColor leaves the colour unset.
constexpr std::uint32_t NoColor = 0xFFFFFFFF;

enum HorizontalAlignment : std::uint8_t { haDefault, haLeft, haCenter, haRight };
enum VerticalAlignment : std::uint8_t { vaDefault, vaCenter, vaTop, vaBottom };
enum BorderStyle : std::uint8_t { cbsNone, cbsThin, cbsMedium };
enum NumberFormat : std::uint8_t { nfGeneral, nfDateTime };

// The outline of Excel has seven levels below the sheet.
constexpr int MaxOutlineLevel = 7;

struct CellBorder {
    BorderStyle style = cbsNone;
    std::uint32_t color = NoColor;
    auto operator<=>(const CellBorder&) const = default;
};

// Everything a cell shows besides its value.
struct CellStyle {
    HorizontalAlignment horizontal = haDefault;
    VerticalAlignment vertical = vaDefault;
    bool wrap = false;
    std::uint32_t fill = NoColor;        // solid pattern colour
    std::uint32_t font_color = NoColor;
    std::wstring font_name;              // empty: the workbook's font
    double font_size = 0.0;              // points; 0: the workbook's size
    std::uint8_t font_charset = 0;       // 0: none given
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike_out = false;
    NumberFormat number_format = nfGeneral;
    CellBorder left, top, right, bottom;
    auto operator<=>(const CellStyle&) const = default;
};

// A document operation that the workbook format does not allow.
class EXLSWriteError : public Exception {
public:
    explicit EXLSWriteError(const std::wstring& message) : Exception(message) {}
};

class Document;

class Worksheet {
public:
    // The name as given; Write makes it valid and unique.
    std::wstring Name;
    // The workspace option that puts outline summary rows below their details.
    bool SummaryRowsBelow = true;

    // Cell values by zero-based column and row. A number that is not finite
    // is written as an empty cell. While the document is being written
    // (BeginWrite), setting a cell hands every row above it to the file, and
    // a row already handed raises EXLSWriteError "The row is already written.".
    void SetText(int col, int row, const std::wstring& text);
    void SetFloat(int col, int row, double value);
    void SetBoolean(int col, int row, bool value);
    void SetDateTime(int col, int row, double serial);
    void SetBlank(int col, int row);
    // Makes the cell a hyperlink to the address showing the text (underlined).
    void SetHyperlink(int col, int row, const std::wstring& address, const std::wstring& text);
    // Replaces the cell's style (its underline stays when it is a hyperlink).
    void SetStyle(int col, int row, const CellStyle& style);
    // The cell's current style (the default once its row is in the file).
    CellStyle Style(int col, int row) const;

    // Merges a rectangle; a single cell is no merge and is skipped.
    void MergeCells(int col1, int row1, int col2, int row2);
    void SetColumnWidthPixels(int col, int pixels);
    // The height of a row in pixels; a row not set, or already in the file,
    // has the default height.
    void SetRowHeightPixels(int row, int pixels);
    int RowHeightPixels(int row) const;
    // Puts rows row1..row2 one outline level deeper, not collapsed. Raises
    // EXLSWriteError "Row grouping level more than 7." when a row would go
    // deeper than seven levels; then no row changes.
    void GroupRows(int row1, int row2);
    // The outline level of a row; 0 once the row is in the file.
    int OutlineLevel(int row) const;
    // Inserts a PNG picture (its file bytes) at a cell, sized by its own
    // pixels and the scale whatever the widths of the columns it covers.
    void InsertPng(int col, int row, std::string png, const std::wstring& name, int x_offset, int y_offset, double scale);

    // The number of rows holding cells or outline levels.
    int RowCount() const;

private:
    friend class Document;
    explicit Worksheet(Document& document) : document_(&document) {}

    enum Kind : std::uint8_t { Blank, Text, Number, Boolean, DateTime };
    static constexpr std::uint32_t None = 0xFFFFFFFF;

    struct CellData {
        std::int32_t col = 0;
        Kind kind = Blank;
        std::uint32_t style = 0;
        std::uint32_t text = None;  // index into the row's texts
        std::uint32_t link = None;  // index into the row's links
        double number = 0.0;
    };
    struct RowData {
        std::vector<CellData> cells;  // ordered by column
        std::vector<std::string> texts;  // UTF-8
        std::vector<std::string> links;  // UTF-8
        std::uint8_t level = 0;
        std::int32_t height = -1;  // pixels; -1: the default
    };
    struct Merge {
        int col1, row1, col2, row2;
    };
    struct Picture {
        int col, row;
        std::string png;
        std::string name;
        int x_offset, y_offset;
        double scale;
    };

    CellData& At(int col, int row);
    const CellData* Find(int col, int row) const;
    // A held row for a cell or option: while the document is being written
    // it hands every row above it to the file first.
    RowData& Row(int row);
    // A held row, made when missing, without handing any row.
    RowData& Held(int row);
    const RowData* FindRow(int row) const;
    void SetValue(int col, int row, Kind kind, double number);
    // Throws unless the row is still held (not yet in the file).
    void CheckHeld(int row) const;
    // Hands the held rows above `end` to the library, merges first, freeing
    // each row once written.
    void HandRowsBefore(int end);
    void HandRow(lxw_worksheet* worksheet, int row, RowData& data);
    void HandCell(lxw_worksheet* worksheet, std::uint32_t row, const RowData& data, const CellData& cell, lxw_format* format);
    // Hands the rest of the sheet: merges, rows, column widths, pictures.
    void HandRest();

    Document* document_;
    std::vector<RowData> rows_;  // the held rows, from first_held_ on
    RowData spare_;              // empty, with the buffers of a handed row
    int first_held_ = 0;         // the rows above are in the file
    std::vector<Merge> merges_;  // not yet handed
    std::map<int, int> column_widths_;
    std::vector<Picture> pictures_;
    lxw_worksheet* file_sheet_ = nullptr;  // the library's sheet, once it has one
    SheetLinks file_links_;  // the links of the rows in the file, written after the library closes it
};

class Document {
public:
    // The Excel 2007 workbook format (.xlsx), the only one written.
    static constexpr int xvExcel2007 = 7;

    // A new document holds one default worksheet.
    Document();
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    int Version = xvExcel2007;
    std::wstring Filename;

    int Count() const { return static_cast<int>(sheets_.size()); }
    Worksheet& operator[](int index);
    // Adds a worksheet at the end.
    Worksheet& Add();
    // Removes a worksheet; one that is already in the file raises
    // EXLSWriteError.
    void Delete(int index);

    // Starts writing the workbook to Filename while it is filled: from now
    // on rows go to the file in order (see Worksheet), and a worksheet takes
    // its name when it or a later one hands its first row. The errors of
    // Write's start: EFCreateError when the file cannot be made.
    void BeginWrite();
    // Writes the workbook to Filename (what BeginWrite has not yet handed),
    // replacing the file only once the new one is complete: it is written
    // beside the target under a temporary name, checked, and renamed over
    // it. EFCreateError when the file cannot be made, EFileStreamError when
    // writing it fails; either names the cause, and leaves the old file as it
    // was and no temporary file.
    void Write();
    // Gives up a write begun with BeginWrite: the temporary file goes and the
    // target stays as it was.
    void Abandon();

    // The number of distinct cell styles in use.
    std::size_t StyleCount() const { return styles_.size(); }

private:
    friend class Worksheet;
    struct Output;
    std::uint32_t StyleId(const CellStyle& style);
    const CellStyle& StyleOf(std::uint32_t id) const { return styles_[id]; }
    bool Writing() const { return output_ != nullptr; }
    // The library's sheet of a worksheet, made (with those before it) on first use.
    lxw_worksheet* FileSheet(Worksheet& sheet);
    lxw_format* Format(std::uint32_t style);

    std::vector<std::unique_ptr<Worksheet>> sheets_;
    std::vector<CellStyle> styles_;  // id 0 is the default style
    std::map<CellStyle, std::uint32_t> style_ids_;
    std::unique_ptr<Output> output_;
};

// A sheet name the workbook accepts: the characters []:*?/\ become "_",
// leading and trailing apostrophes go, at most 31 UTF-16 units; an empty
// name becomes "Sheet" and the sheet's number.
std::wstring ValidSheetName(const std::wstring& name, int number);

}  // namespace xlsw
