/*
 * Drives the grid model without a window: a subclass exposes the model's input handlers under
 * short names and answers or records its hooks. A test sets a client size first, since scrolling
 * and visible counts depend on it, then changes properties or feeds keys, mouse points and scroll
 * codes. It checks the resulting state, the pixel geometry or the hook log. Unless a test changes
 * them, the expected numbers rest on the default grid: 5 x 5 cells of 64 x 24 with one-pixel
 * lines, one fixed column and one fixed row, so column n starts at 65n and row n at 25n.
 */
#include "platform/vcl/grid_model.h"
#include "platform/win/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {


// A grid without a window that records what its hooks were told.
class RecordingGrid : public TGridModel {
public:
    // Entries stand in call order, so comparing the whole log also proves that no other logged
    // hook ran. Property setters call hooks too, which is why tests clear the log after their
    // setup.
    std::vector<std::string> log;
    // A refused cell is still logged, because SelectCell writes its entry before it answers.
    bool refuseSelect = false;
    bool refuseDrop = false;
    // Holds the last value given to GridUpdateEditor. It is kept out of the log, so editor updates
    // do not disturb the log comparisons.
    bool editorShown = false;

    void Key(WORD key, unsigned shift = 0) { GridKeyDown(key, shift); }
    // The character is this function's own copy, so a caller cannot see the grid clear it; a test
    // that checks this calls GridKeyPress itself.
    void Char(wchar_t c) { GridKeyPress(c); }
    // A double click is a press with gssDouble in shift.
    void Press(int x, int y, unsigned shift = 0) { GridMouseDown(GridButton::Left, shift, x, y); }
    void Move(int x, int y) { GridMouseMove(0, x, y); }
    void Release(int x, int y) { GridMouseUp(GridButton::Left, 0, x, y); }
    // Begins a row drag without a press; Move and Release then carry it on as if the mouse had
    // started it.
    void StartRowMove(int row) { BeginRowMove(row, 0); }
    void Sizing(int x, int y, TGridState& state, int& index, int& pos, int& ofs, TGridDrawInfo& info)
    {
        CalcSizingState(x, y, state, index, pos, ofs, info);
    }

protected:
    bool SelectCell(int ACol, int ARow) override
    {
        log.push_back("select " + std::to_string(ACol) + "," + std::to_string(ARow));
        return !refuseSelect;
    }
    void ColWidthsChanged() override { log.push_back("widths"); }
    void RowHeightsChanged() override { log.push_back("heights"); }
    void TopLeftChanged() override
    {
        log.push_back("topleft " + std::to_string(LeftCol()) + "," + std::to_string(TopRow()));
    }
    void SizeChanged(int oldCols, int oldRows) override
    {
        log.push_back("size " + std::to_string(oldCols) + "," + std::to_string(oldRows));
    }
    void ColumnMoved(int from, int to) override
    {
        log.push_back("col moved " + std::to_string(from) + "->" + std::to_string(to));
    }
    void RowMoved(int from, int to) override
    {
        log.push_back("row moved " + std::to_string(from) + "->" + std::to_string(to));
    }
    // The drag hooks leave their index arguments alone, so an accepted drop lands where the model
    // worked it out.
    bool EndColumnDrag(int&, int&, const TPoint&) override { return !refuseDrop; }
    bool EndRowDrag(int&, int&, const TPoint&) override { return !refuseDrop; }
    void GridDblClick() override { log.push_back("dblclick"); }
    void GridUpdateEditor(bool show) override { editorShown = show; }
};

std::string Str(const TRect& r)
{
    return std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom);
}

// 5 x 5 cells of 64 x 24 with one-pixel lines; column 2 and row 3 hidden.
void HideSome(RecordingGrid& g)
{
    // The client is larger than the 260 x 100 pixels of visible cells, so no scrolling shifts the
    // expected rectangles.
    g.SetGridClientSize(400, 200);
    g.SetColWidths(2, -1);
    g.SetRowHeights(3, -1);
}

TEST(GridModel, CellRectsCloseUpOverHiddenColumnsAndRows)
{
    RecordingGrid g;
    HideSome(g);
    // Rectangles exclude their right and bottom edges, where the grid line lies. Column 1 covers x
    // 65 to 128 and its line is x = 129. Hidden column 2 takes neither width nor line, so column 3
    // starts at 130. A hidden cell gives an all-zero rectangle.
    struct Case {
        int col, row;
        const char* rect;
    } cases[] = {
        {0, 0, "0,0,64,24"},     {1, 1, "65,25,129,49"},  {2, 1, "0,0,0,0"}, // hidden column
        {3, 1, "130,25,194,49"}, {4, 4, "195,75,259,99"}, {1, 3, "0,0,0,0"}, // hidden row
        {1, 2, "65,50,129,74"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(g.CellRect(c.col, c.row)), c.rect) << "cell " << c.col << "," << c.row;
    EXPECT_EQ(Str(g.BoxRect(1, 1, 4, 2)), "65,25,259,74");
    EXPECT_EQ(Str(g.BoxRect(4, 2, 1, 1)), "65,25,259,74") << "corners in any order";
    // Four visible columns of 64 pixels plus a line each; the hidden one adds nothing.
    EXPECT_EQ(g.GridWidth(), 4 * 65);
    EXPECT_EQ(g.GridHeight(), 4 * 25);

    TGridDrawInfo info;
    g.CalcDrawInfo(info);
    // Boundaries count the line after the last cell: the fixed column is 64 + 1, and all visible
    // columns end at 260.
    EXPECT_EQ(info.Horz.FixedBoundary, 65);
    EXPECT_EQ(info.Horz.GridBoundary, 260);
    EXPECT_EQ(info.Vert.GridBoundary, 100);
    EXPECT_EQ(info.Horz.LastFullVisibleCell, 4);
}

TEST(GridModel, MouseToCellAtBorders)
{
    RecordingGrid g;
    HideSome(g);
    // A point outside in one direction gives -1 for both indices: (260, 99) is level with row 4,
    // yet the row is -1 too.
    struct Case {
        int x, y, col, row;
    } cases[] = {
        {0, 0, 0, 0},      {63, 23, 0, 0},     {64, 24, 0, 0}, // the grid line belongs to the cell before it
        {65, 25, 1, 1},    {129, 49, 1, 1},    {130, 50, 3, 2}, // column 2 is hidden
        {194, 74, 3, 2},   {195, 75, 4, 4},     // row 3 is hidden
        {259, 99, 4, 4},   {260, 99, -1, -1}, // right of the last column
        {100, 100, -1, -1}, {-1, 5, -1, -1},
    };
    for (const Case& c : cases) {
        // Starting from 0 makes sure that an expected -1 was written by the call.
        int col = 0, row = 0;
        g.MouseToCell(c.x, c.y, col, row);
        EXPECT_EQ(col, c.col) << "point " << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << "point " << c.x << "," << c.y;
    }
}

TEST(GridModel, KeyboardNavigationStaysOutOfFixedCells)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    g.SetFixedCols(2);
    EXPECT_EQ(g.Col(), 2) << "changing the fixed count resets the current cell";
    EXPECT_EQ(g.Row(), 1);
    // The steps are one running sequence: each starts from the cell the step before left. With two
    // fixed columns and one fixed row the data cells run from (2, 1) to (4, 4), so Ctrl+End goes
    // from (4, 2) to (4, 4) and Ctrl+Home back to (2, 1).
    struct Step {
        WORD key;
        unsigned shift;
        int col, row;
    } steps[] = {
        {VK_LEFT, 0, 2, 1},  {VK_UP, 0, 2, 1}, // already on the first data cell
        {VK_RIGHT, 0, 3, 1}, {VK_DOWN, 0, 3, 2},        {VK_END, 0, 4, 2},  {VK_RIGHT, 0, 4, 2},
        {VK_HOME, 0, 2, 2},  {VK_END, gssCtrl, 4, 4},   {VK_DOWN, 0, 4, 4}, {VK_HOME, gssCtrl, 2, 1},
        {VK_TAB, 0, 2, 1}, // without goTabs the grid leaves Tab alone
    };
    for (const Step& s : steps) {
        g.Key(s.key, s.shift);
        EXPECT_EQ(g.Col(), s.col) << "after key " << s.key;
        EXPECT_EQ(g.Row(), s.row) << "after key " << s.key;
    }

    g.SetOptions(g.Options() | goTabs);
    // End goes from (2, 1) to (4, 1), so Tab has no column left and wraps to (2, 2); Shift+Tab
    // takes the same way back.
    g.Key(VK_END);
    g.Key(VK_TAB);
    EXPECT_EQ(g.Col(), 2) << "Tab wraps to the next row";
    EXPECT_EQ(g.Row(), 2);
    g.Key(VK_TAB, gssShift);
    EXPECT_EQ(g.Col(), 4);
    EXPECT_EQ(g.Row(), 1);
}

TEST(GridModel, ShiftExtendsTheSelectionFromTheAnchor)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    // The anchor is the starting cell (1, 1). Down and Right with Shift move the current cell to
    // (2, 2) while the anchor stays. The options are not touched before this, so range selection
    // has to be on by default.
    g.Key(VK_DOWN, gssShift);
    g.Key(VK_RIGHT, gssShift);
    // A TGridRect is given as left, top, right, bottom, in cells.
    EXPECT_EQ(g.Selection(), (TGridRect{1, 1, 2, 2}));
    EXPECT_EQ(g.Col(), 2);
    g.Key(VK_DOWN);
    EXPECT_EQ(g.Selection(), (TGridRect{2, 3, 2, 3})) << "a plain move collapses the range";

    g.SetOptions(g.Options() | goRowSelect);
    EXPECT_EQ(g.Col(), 1);
    // Turning on row select moved the current column to the first data column. The anchor is row 3
    // and the current row becomes 2, so the range covers rows 2 to 3 and columns 1 to 4.
    g.Key(VK_UP, gssShift);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 2, 4, 3})) << "row select spans the data columns";

    // Both options go at once: the row falls from 2 to 3 and the selection shrinks to that one
    // cell.
    g.SetOptions(g.Options() & ~static_cast<unsigned>(goRangeSelect | goRowSelect));
    g.Key(VK_DOWN, gssShift);
    EXPECT_EQ(g.Selection(), (TGridRect{1, 3, 1, 3})) << "without goRangeSelect Shift only moves";
}

TEST(GridModel, RefusedCellStaysOff)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    g.refuseSelect = true;
    g.Key(VK_DOWN);
    // The point (100, 60) lies in column 1, row 2. Because the refused key left the current row at
    // 1, key and click ask for the same cell, and SetRow then asks for (1, 3).
    g.Press(100, 60);
    g.SetRow(3);
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(g.log, (std::vector<std::string>{"select 1,2", "select 1,2", "select 1,3"}));
}

TEST(GridModel, ScrollingKeepsTheCurrentRowInView)
{
    RecordingGrid g;
    g.SetRowCount(20);
    // A header row and five data rows fit wholly: 6 x 25 = 150, the sixth row's line may fall outside.
    g.SetGridClientSize(400, 149);
    EXPECT_EQ(g.VisibleRowCount(), 5);
    // Five steps lead from row 1 to row 6. With five rows in view the top row must then be 2,
    // showing rows 2 to 6.
    for (int i = 0; i < 5; ++i)
        g.Key(VK_DOWN);
    EXPECT_EQ(g.Row(), 6);
    EXPECT_EQ(g.TopRow(), 2) << "the current row becomes the last one shown whole";
    EXPECT_EQ(g.log.back(), "topleft 1,2");

    // A page is one row less than the five in view, so one row stays visible as context: the
    // current row goes from 6 to 10 and the top row from 2 to 6.
    g.Key(VK_NEXT);
    EXPECT_EQ(g.Row(), 10);
    EXPECT_EQ(g.TopRow(), 6);
    // The last row is 19, so the last full page holds rows 15 to 19.
    g.Key(VK_END, gssCtrl);
    EXPECT_EQ(g.TopRow(), 15) << "the last row ends at the bottom";
    g.SetRow(3);
    EXPECT_EQ(g.TopRow(), 3) << "a row above the view becomes the top row";

    g.SetTopRow(100);
    EXPECT_EQ(g.TopRow(), 15) << "the top row never passes the last full page";
    g.SetTopRow(0);
    EXPECT_EQ(g.TopRow(), 1) << "nor moves into the fixed rows";

    // Scroll positions count data rows from 0, so a position is the top row less the one fixed
    // row. The 19 data rows give Max 18; with a page of 5 the last position is 18 - 5 + 1 = 14,
    // which is top row 15.
    TGridScrollRange r = g.ScrollRange(SB_VERT);
    EXPECT_TRUE(r.Visible);
    EXPECT_EQ(r.Min, 0);
    EXPECT_EQ(r.Max, 18);
    EXPECT_EQ(r.Max - r.Page + 1, 14) << "the thumb's last position is the last full page";
    EXPECT_EQ(r.Pos, 0);
    // Five columns with lines need 325 pixels, less than the 400 of the client.
    EXPECT_FALSE(g.ScrollRange(SB_HORZ).Visible);

    // Position 7 stands for top row 8. The same position is ignored while tracking and obeyed once
    // the thumb is let go.
    g.Scroll(SB_VERT, SB_THUMBTRACK, 7);
    EXPECT_EQ(g.TopRow(), 1) << "tracking the thumb scrolls only with goThumbTracking";
    g.Scroll(SB_VERT, SB_THUMBPOSITION, 7);
    EXPECT_EQ(g.TopRow(), 8);
    g.SetOptions(g.Options() | goThumbTracking);
    g.Scroll(SB_VERT, SB_THUMBTRACK, 2);
    EXPECT_EQ(g.TopRow(), 3);
    // One line takes the top row from 3 to 4, and a page of four rows takes it to 8.
    g.Scroll(SB_VERT, SB_LINEDOWN, 0);
    g.Scroll(SB_VERT, SB_PAGEDOWN, 0);
    EXPECT_EQ(g.TopRow(), 8);
    g.Scroll(SB_VERT, SB_BOTTOM, 0);
    EXPECT_EQ(g.TopRow(), 15);

    // All 20 rows need 500 pixels, so nothing is left to scroll.
    g.SetGridClientSize(400, 1000);
    EXPECT_EQ(g.TopRow(), 1) << "a larger client scrolls back when everything fits";
    EXPECT_FALSE(g.ScrollRange(SB_VERT).Visible);
}

TEST(GridModel, ColumnSizedByDraggingItsBorder)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    g.SetOptions(g.Options() | goColSizing | goRowSizing);

    // The border of column 1 lies at x = 129; the grab zone is 7 pixels around it.
    TGridDrawInfo info;
    TGridState state;
    // Sizing fills these on each call; a point that hits no border gives gsNormal and index -1.
    int index, pos, ofs;
    // The zone reaches three pixels to either side, so 126 and 132 hit the border at 129 while 125
    // and 133 miss. Row 1's border lies at y = 49 and is caught only over the fixed column.
    struct Case {
        int x, y;
        TGridState state;
        int index;
    } cases[] = {
        {126, 10, gsColSizing, 1}, {132, 10, gsColSizing, 1}, {125, 10, gsNormal, -1}, {133, 10, gsNormal, -1},
        {129, 40, gsNormal, -1}, // only in the fixed rows
        {64, 10, gsNormal, -1},  // the fixed column's border does not size
        {10, 49, gsRowSizing, 1}, {100, 49, gsNormal, -1},
    };
    for (const Case& c : cases) {
        g.Sizing(c.x, c.y, state, index, pos, ofs, info);
        EXPECT_EQ(state, c.state) << "point " << c.x << "," << c.y;
        EXPECT_EQ(index, c.index) << "point " << c.x << "," << c.y;
    }

    g.log.clear();
    // The press is one pixel left of the border at 129. That offset is kept through the drag, so
    // the pointer at 160 puts the line at 161, and the new width is 161 - 65 = 96.
    g.Press(128, 10);
    EXPECT_EQ(g.GridState(), gsColSizing);
    g.Move(160, 12);
    EXPECT_EQ(g.SizingPos(), 161) << "the line keeps the press's offset from the border";
    g.Release(160, 12);
    EXPECT_EQ(g.GridState(), gsNormal);
    EXPECT_EQ(g.ColWidths(1), 96);
    EXPECT_EQ(g.log, (std::vector<std::string>{"widths"})) << "sizing selects no cell";

    // The border now lies at 161. Column 1 starts at 65, so a release at 20 would give a negative
    // width, which would hide the column; the width stops at 1 instead.
    g.Press(161, 10);
    g.Release(20, 10);
    EXPECT_EQ(g.ColWidths(1), 1) << "a column dragged past its start keeps one pixel";

    // Row 1 starts at 25 and the press is exactly on its border, so a release at 70 gives 70 - 25
    // = 45.
    g.Press(10, 49);
    g.Release(10, 70);
    EXPECT_EQ(g.RowHeights(1), 45);
}

TEST(GridModel, ColumnAndRowMovedByDragging)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    g.SetOptions(g.Options() | goColMoving | goRowMoving);
    // An odd width marks the column, so the test can tell whether its width moves along with it.
    g.SetColWidths(3, 40);
    g.SetCol(3);
    g.log.clear();

    // Column 3's header to column 1's place.
    g.Press(200, 10);
    EXPECT_EQ(g.GridState(), gsColMoving);
    g.Move(100, 10);
    EXPECT_EQ(g.MovePos(), 1);
    g.Release(100, 10);
    EXPECT_EQ(g.log, (std::vector<std::string>{"col moved 3->1", "widths"}));
    EXPECT_EQ(g.ColWidths(1), 40) << "the width travels with the column";
    EXPECT_EQ(g.ColWidths(3), 64);
    EXPECT_EQ(g.Col(), 1) << "the current column follows its column";

    // Row 1 dragged in the fixed column below row 3.
    g.log.clear();
    // There is no Move here: the release alone sets the target. y = 30 is in row 1 and y = 80 in
    // row 3.
    g.Press(10, 30);
    EXPECT_EQ(g.GridState(), gsRowMoving);
    g.Release(10, 80);
    EXPECT_EQ(g.log, (std::vector<std::string>{"row moved 1->3", "heights"}));
    EXPECT_EQ(g.Row(), 3);

    // A drop the grid refuses and a drag started by code.
    g.log.clear();
    // A refused drop must leave no trace, neither a move nor a change of heights.
    g.refuseDrop = true;
    g.Press(10, 30);
    g.Release(10, 80);
    EXPECT_TRUE(g.log.empty());
    g.refuseDrop = false;
    // The pointer is far from the fixed column, yet a drag begun by code still follows it; y = 30
    // makes row 1 the target.
    g.StartRowMove(4);
    g.Move(300, 30);
    g.Release(300, 30);
    EXPECT_EQ(g.log, (std::vector<std::string>{"row moved 4->1", "heights"}));
}

TEST(GridModel, EnterAndF2SwitchEditorMode)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    g.Char(L'\r');
    EXPECT_TRUE(g.EditorMode()) << "Enter switches editor mode on even without goEditing";
    EXPECT_FALSE(g.editorShown) << "but no editor shows";
    g.Char(L'\r');
    EXPECT_FALSE(g.EditorMode());

    g.SetOptions(g.Options() | goEditing);
    // GridKeyPress takes the character by reference and sets it to 0 once it has used it, so this
    // call needs a variable the test can look at.
    wchar_t enter = L'\r';
    g.GridKeyPress(enter);
    EXPECT_EQ(enter, 0) << "the grid takes the Enter key";
    EXPECT_TRUE(g.editorShown);
    g.Char(L'\r');
    EXPECT_FALSE(g.EditorMode());
    EXPECT_FALSE(g.editorShown);

    g.Key(VK_F2);
    EXPECT_TRUE(g.EditorMode());
    EXPECT_TRUE(g.editorShown);
    g.Key(VK_DOWN);
    EXPECT_FALSE(g.EditorMode()) << "moving to another cell ends editor mode";
    EXPECT_FALSE(g.editorShown);

    g.SetOptions(g.Options() | goRowSelect);
    // goEditing is still set, so only row selection can keep the editor hidden.
    g.ShowEditor();
    EXPECT_FALSE(g.editorShown) << "whole-row selection never edits";
}

TEST(GridModel, CountsKeepFixedCellsAndCurrentCellValid)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    // Five fixed rows out of five would leave no data row. Cell indices run from 0 to 4, so column
    // 5 is refused as well.
    EXPECT_THROW(g.SetFixedRows(5), EInvalidGridOperation);
    EXPECT_THROW(g.SetCol(5), EInvalidGridOperation);
    EXPECT_THROW(g.ColWidths(-1), EInvalidGridOperation);
    g.SetRowCount(10);
    g.SetRow(9);
    g.log.clear();
    // The current row 9 no longer exists and falls back to the last row, 3. SizeChanged gets the
    // old counts and is the first logged hook to run.
    g.SetRowCount(4);
    EXPECT_EQ(g.Row(), 3);
    EXPECT_EQ(g.log.front(), "size 5,10");
    g.SetRowCount(1);
    EXPECT_EQ(g.FixedRows(), 0) << "the fixed rows give way to a smaller count";
    EXPECT_EQ(g.RowCount(), 1);

    // Added columns take the default width.
    g.SetColCount(8);
    EXPECT_EQ(g.ColWidths(7), 64);
    g.SetDefaultRowHeight(30);
    EXPECT_EQ(g.RowHeights(0), 30);
    g.SetColWidths(1, -5);
    EXPECT_EQ(g.ColWidths(1), -1) << "any negative width hides";
}

TEST(GridModel, DoubleClickReachesTheGrid)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    // The first press makes (1, 2) the current cell. The log is cleared after it, so the second
    // press must report a double click and no further selection.
    g.Press(100, 60);
    g.Release(100, 60);
    g.log.clear();
    g.Press(100, 60, gssDouble);
    g.Release(100, 60);
    EXPECT_EQ(g.log, (std::vector<std::string>{"dblclick"}));
}

TEST(GridModel, WheelMovesTheCurrentRow)
{
    RecordingGrid g;
    g.SetGridClientSize(400, 300);
    g.SetRowCount(10);
    // Negative steps go down and positive ones up: row 1 to 4, then to 3. Ten steps up stop at row
    // 1, the first below the fixed row.
    g.GridMouseWheel(-3);
    EXPECT_EQ(g.Row(), 4);
    g.GridMouseWheel(1);
    EXPECT_EQ(g.Row(), 3);
    g.GridMouseWheel(10);
    EXPECT_EQ(g.Row(), 1);
}

} // namespace
