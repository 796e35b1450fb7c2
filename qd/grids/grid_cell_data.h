// The records an owner-data grid hands to its owner: the reusable cell
// record, the selection and custom-editor records, and the text element and
// font tables the grid draws its texts with.
#pragma once

#include "platform/vcl/grids.h"

#include <cstdint>
#include <string>

class QD_standard_grid;

// Kind of cell; chooses the text element the cell is drawn with.
using GRID_CELL_TYPE = std::uint8_t;
constexpr GRID_CELL_TYPE gctNormal = 0;
constexpr GRID_CELL_TYPE gctHeader = 1;        // row 0 of the fixed cells: sort arrow, 3D frame
constexpr GRID_CELL_TYPE gctFixedReversed = 2; // fixed look, header gradient upside down
constexpr GRID_CELL_TYPE gctFixed = 3;         // fixed look
constexpr GRID_CELL_TYPE gctWholeRow = 8;      // one text across the row

// State flags of a cell.
constexpr std::uint32_t gcsSelected = 0x01;
constexpr std::uint32_t gcsFocused = 0x02;
constexpr std::uint32_t gcsFixed = 0x04;
constexpr std::uint32_t gcsReadOnly = 0x08;
constexpr std::uint32_t gcsEditable = 0x10;
constexpr std::uint32_t gcsSpanning = 0x20; // not measured when a column is fitted
constexpr std::uint32_t gcsBold = 0x40;
constexpr std::uint32_t gcsError = 0x80;    // text in the error colour
constexpr std::uint32_t gcsHighlighted = 0x100;
constexpr std::uint32_t gcsTreeCell = 0x200;
constexpr std::uint32_t gcsStrikeOut = 0x800;
constexpr std::uint32_t gcsCheckbox = 0x1000;
constexpr std::uint32_t gcsEditorPlacing = 0x2000;
constexpr std::uint32_t gcsItalic = 0x4000;
constexpr std::uint32_t gcsLink = 0x8000;
constexpr std::uint32_t gcsMailLink = 0x10000;

// Parts of a cell the grid draws.
constexpr std::uint32_t gdpText = 0x01;
constexpr std::uint32_t gdpBackground = 0x02;
constexpr std::uint32_t gdpBottomLine = 0x08;
constexpr std::uint32_t gdpRightLine = 0x20;
constexpr std::uint32_t gdpAll = 0x3F;

// A colour the owner did not set.
constexpr TColor gridColorUnset = 0x1FFFFFFF;

// What pressed a check box.
enum GridCheckboxButton : std::uint8_t { gcbOther = 0, gcbKeyboard = 1, gcbLeft = 2, gcbRight = 3, gcbMiddle = 4 };

// One element of the text element table.
struct TEXT_ELEM {
    const char* name = "";
    int fontIndex = 0;
    TColor textColor = clWindowText;
    TColor backColor = clWindow;
};

// One entry of the font table: the font and its measured metrics.
struct QD_FONT {
    TFont* font = nullptr;
    int height = 0;       // tmHeight
    int avgCharWidth = 0; // tmAveCharWidth
};

// The cell record: one per grid, filled for every cell that is drawn,
// measured or read, and completed by the owner's OnCellData.
struct GridCellData {
    int col = 0;
    int colId = 0;
    int row = 0;
    std::wstring text;
    std::wstring secondText;
    TRect rect;
    GRID_CELL_TYPE cellType = gctNormal;
    std::uint32_t state = 0;
    std::uint32_t textFormat = DT_WORDBREAK;
    std::uint32_t drawParts = gdpAll;
    bool forEditor = false;
    TColor textColor = gridColorUnset;
    TColor backColor = gridColorUnset;
    TColor lineColor = gridColorUnset;
    int fontSize = 0;
    std::uint8_t checkState = 0; // 0 unchecked, 1 checked, 2 partly, 3 no picture
    bool checkEnabled = true;
    GridCheckboxButton checkButton = gcbOther;
    void* item = nullptr;
    TEXT_ELEM textElem;
    TGridDrawState drawState = 0;
    QD_standard_grid* grid = nullptr;

    void set_state(std::uint32_t bits) { state |= bits; }
    void clear_state(std::uint32_t bits) { state &= ~bits; }
    // True when any of the bits is set.
    bool has_state(std::uint32_t bits) const { return (state & bits) != 0; }
    void set_editable() { state = (state | gcsEditable) & ~gcsReadOnly; }
    void set_read_only() { state = (state | gcsReadOnly) & ~gcsEditable; }
    void set_text_format(std::uint32_t bits) { textFormat |= bits; }
    void clear_text_format(std::uint32_t bits) { textFormat &= ~bits; }
    // True when all of the bits are set.
    bool has_text_format(std::uint32_t bits) const { return (textFormat & bits) == bits; }
    bool draws(std::uint32_t bits) const { return (drawParts & bits) == bits; }
    // Makes the cell one read-only text across the whole row.
    void set_whole_row_text(const std::wstring& value);
    // Asks the grid for the custom editor of this cell (served later).
    void invoke_custom_editor();

    // Starts the record for a cell (defaults, state from the draw state).
    void init_for_cell(QD_standard_grid* owner, int column, int dataRow, TGridDrawState draw, const TRect& cell);
    // Text element and colours from the cell's type and state.
    void resolve_colors();
    // Puts the cell's font on the canvas.
    void apply_font(TCanvas* canvas) const;
    // The resolved text colour, or the error colour.
    TColor effective_text_color() const;
};

// Filled before the selection events.
struct GridSelectCell {
    int oldRow = 0;
    int oldCol = 0;
    int oldColId = 0;
    int newRow = 0;
    int newCol = 0;
    int newColId = 0;
    bool canSelect = true;
    std::uint8_t cause = 0; // 1 mouse, 2 keyboard, 3 wheel, 0 other
    void* item = nullptr;
};

// The cell a custom editor is asked for.
struct GridEditorCell {
    int row = 0;
    int col = 0;
    int colId = 0;
    std::wstring text;
    void* item = nullptr;
};

// First and last row of a marking change.
struct TRange {
    int first = 0;
    int last = 0;
};
