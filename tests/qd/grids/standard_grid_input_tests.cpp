// Input of the owner-data grid driven by simulated mouse, key and wheel
// input: row marks, the marked-row walks, selection events and the
// check-box and link cells.
#include "grid_fixture.h"

#include "qd/grids/grid_iterator.h"

#include "platform/vcl/clipbrd.h"

using namespace grid_test;

namespace {

// The marked rows as "1 3 4".
std::string marks(QD_standard_grid* grid)
{
    // The loop starts at row 0, so a mark on a header row would show up in the result too; a grid
    // without marks gives an empty string.
    std::string out;
    for (int r = 0; r < grid->RowCount(); ++r)
        if (grid->getChecks(r))
            out += (out.empty() ? "" : " ") + std::to_string(r);
    return out;
}

// Uses column 0 as the mark column and row 0 as the header. Every range the grid reports is logged
// as "first-last", so a test can compare both the resulting marks and what the handler was told.
struct MarkGrid : GridForm {
    std::vector<std::string> ranges;
    void SetUp() override
    {
        GridForm::SetUp();
        grid->SetFixedCols(1);
        grid->SetFixedRows(1);
        grid->OnCheckChanged = [this](TObject*, TRange r) {
            ranges.push_back(std::to_string(r.first) + "-" + std::to_string(r.last));
        };
        show();
    }
};

} // namespace

TEST_F(MarkGrid, ClicksInTheMarkColumnAndInDataColumns)
{
    // Column 0 is the fixed column, where a plain click marks just that row and also makes it
    // current. Ctrl toggles one row and leaves the others: 2, then 2 4, then 4.
    click(0, 2);
    EXPECT_EQ(marks(grid), "2");
    EXPECT_EQ(grid->Row(), 2);
    click(0, 4, Qt::ControlModifier);
    EXPECT_EQ(marks(grid), "2 4");
    click(0, 2, Qt::ControlModifier);
    EXPECT_EQ(marks(grid), "4");
    EXPECT_EQ(grid->CheckCount(), 1);
    // A plain click on a marked row makes it the only one; on an unmarked
    // data cell it clears the marks.
    click(0, 6, Qt::ControlModifier);
    // Rows 4 and 6 are marked here, so the click on data cell (2, 6) has to drop row 4 and keep
    // row 6.
    click(2, 6);
    EXPECT_EQ(marks(grid), "6");
    click(2, 3);
    EXPECT_EQ(marks(grid), "");
    EXPECT_FALSE(grid->IsChecked());
}

TEST_F(MarkGrid, ShiftClickMarksTheRangeAndReportsItWithoutTheFirstRow)
{
    click(0, 2);
    // Drops what the anchor click reported, so that only the Shift click is compared.
    ranges.clear();
    click(0, 5, Qt::ShiftModifier);
    EXPECT_EQ(marks(grid), "2 3 4 5");
    // Row 2 was already marked by the anchor click, so four rows are marked but only the three new
    // ones are reported.
    EXPECT_EQ(ranges, (std::vector<std::string>{"3-5"}));
    EXPECT_EQ(grid->Row(), 5);
    // Upwards from the same anchor.
    click(0, 6);
    ranges.clear();
    click(0, 3, Qt::ShiftModifier);
    EXPECT_EQ(marks(grid), "3 4 5 6");
    // The range runs from low to high even though the selection went from 6 up to 3; the anchor,
    // row 6, is the one left out.
    EXPECT_EQ(ranges, (std::vector<std::string>{"3-5"}));
}

TEST_F(MarkGrid, ReleaseOnAnotherRowChangesNothing)
{
    int afterUp = 0;
    grid->OnAfterMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { ++afterUp; };
    TPoint down = centre(0, 2);
    TPoint up = centre(0, 4);
    // Press and release through the window's message path at different rows.
    grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    // The wParam is 0 because the left button is no longer down at the release. With press and
    // release on different rows, neither the marks nor the after-mouse-up event may come.
    grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    EXPECT_EQ(marks(grid), "");
    EXPECT_EQ(afterUp, 0);
    // A complete click afterwards must work normally, which shows that the split press and release
    // left no state behind.
    click(0, 4);
    EXPECT_EQ(marks(grid), "4");
    EXPECT_EQ(afterUp, 1);
}

TEST_F(GridForm, WithoutAFixedColumnClicksNeverMark)
{
    // Column 0 becomes a data column, so there is no place to mark by mouse, not even with Ctrl.
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    show();
    grid->SetFocus();
    click(0, 2);
    click(1, 3, Qt::ControlModifier);
    EXPECT_EQ(marks(grid), "");
    // Ctrl+A still marks, and takes the data rows only: 1 to 7 of the eight rows, without the
    // header.
    ui_test::key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(marks(grid), "1 2 3 4 5 6 7");
    EXPECT_EQ(grid->CheckCount(), 7);
}

TEST_F(MarkGrid, ShiftArrowsToggleTheRowsPassedOver)
{
    grid->SetFocus();
    grid->SetRow(2);
    // Each Shift+Down toggles the row being left, not the one reached. From row 2 the two presses
    // mark 2 and 3, and the current row 4 stays unmarked.
    ui_test::key(Qt::Key_Down, Qt::ShiftModifier);
    ui_test::key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->Row(), 4);
    EXPECT_EQ(marks(grid), "2 3");
}

TEST_F(MarkGrid, MarkedRowEventsOnlyForRealChanges)
{
    std::vector<std::string> changed;
    // The flag is the state before the change: "3-" means row 3 was unmarked and is now marked,
    // "3+" the reverse.
    grid->OnCheckRowChanged = [&](TObject*, int row, bool old) {
        changed.push_back(std::to_string(row) + (old ? "+" : "-"));
    };
    grid->setChecks(3, true);
    grid->setChecks(3, true);
    grid->setChecks(5, true);
    // Row 99 does not exist, so the call returns false and must add no entry to the log.
    EXPECT_FALSE(grid->checkRow(99, true));
    grid->ClearChecks();
    // The second setChecks(3, true) leaves no entry because nothing changed. ClearChecks then
    // reports each marked row in ascending order.
    EXPECT_EQ(changed, (std::vector<std::string>{"3-", "5-", "3+", "5+"}));
    // Marking single rows from code reports no range; clearing reports one that spans all rows, 0
    // to 7, rather than just the marked ones.
    EXPECT_EQ(ranges, (std::vector<std::string>{"0-7"}));
    ranges.clear();
    // With nothing marked, clearing again must stay silent.
    grid->ClearChecks();
    EXPECT_TRUE(ranges.empty());
}

TEST_F(MarkGrid, ShrinkingTheRowsDropsTheirMarks)
{
    grid->setChecks(2, true);
    grid->setChecks(6, true);
    grid->setChecks(7, true);
    // Rows 0 to 4 remain, so the marks on 6 and 7 go and the one on 2 stays. Growing back to eight
    // rows must not revive them.
    grid->SetRowCount(5);
    EXPECT_EQ(grid->CheckCount(), 1);
    grid->SetRowCount(8);
    EXPECT_EQ(marks(grid), "2");
    // Walks the marks as well, since a stale entry for row 6 or 7 could still turn up here after
    // row 2.
    GridIterator it(grid);
    EXPECT_EQ(it.first(), 2);
    EXPECT_EQ(it.next(), -1);
}

TEST_F(MarkGrid, WalksOverMarkedRows)
{
    grid->SetRow(4);
    {
        GridIterator it(grid);
        EXPECT_EQ(it.first(), 4) << "no marks: the current row, once";
        EXPECT_EQ(it.next(), -1);
        EXPECT_EQ(it.first(6), 6) << "no marks: the start row, once";
        EXPECT_EQ(it.next(), -1);
        GridReverseIterator back(grid);
        EXPECT_EQ(back.first(), 4);
        EXPECT_EQ(back.next(), -1);
    }
    for (int r : {1, 3, 7})
        grid->setChecks(r, true);
    std::vector<int> down, up;
    {
        // The second argument asks for the marks to be cleared. That happens when the iterator is
        // destroyed at the end of the block, not when next() returns -1: the reverse walk below
        // still finds 7, 3, 1.
        GridIterator it(grid, true);
        for (int r = it.first(); r != -1; r = it.next())
            down.push_back(r);
        GridReverseIterator back(grid);
        for (int r = back.first(); r != -1; r = back.next())
            up.push_back(r);
    }
    EXPECT_EQ(down, (std::vector<int>{1, 3, 7}));
    EXPECT_EQ(up, (std::vector<int>{7, 3, 1}));
    EXPECT_FALSE(grid->IsChecked()) << "cleared at the end of the walk";
}

TEST_F(GridForm, ToggleModeClicksToggleRows)
{
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->setToggleMode(true);
    show();
    // In toggle mode a click in a data column marks the row, which outside this mode takes the
    // mark column.
    click(2, 3);
    EXPECT_EQ(marks(grid), "3");
    click(2, 5, Qt::ControlModifier);
    EXPECT_EQ(marks(grid), "3 5");
    // A plain click on a marked row clears the whole set, so row 3 loses its mark along with row
    // 5.
    click(2, 5);
    EXPECT_EQ(marks(grid), "");
}

TEST_F(GridForm, WheelMovesTheCurrentRow)
{
    grid->SetRowCount(30);
    show();
    grid->SetRow(10);
    // The rows build on each other, starting at row 10. A notch is 120, so 360 moves three rows
    // up, from 9 to 6, and -240 two down, to 8. A delta below one notch, such as 40, still moves
    // one row.
    struct Row {
        int delta;
        int expected;
    } rows[] = {{120, 9}, {360, 6}, {-240, 8}, {40, 7}, {-40, 8}};
    for (const Row& r : rows) {
        // Straight to the window: the window layer gathers partial turns.
        grid->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, r.delta), 0);
        EXPECT_EQ(grid->Row(), r.expected) << "delta " << r.delta;
    }
}

TEST_F(GridForm, SelectionEventsCarryTheirCause)
{
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    show();
    grid->SetFocus();
    std::vector<std::string> seen;
    bool refuse = false;
    // The handler logs every request, including the refused ones, and decides through canSelect
    // whether the move takes place.
    grid->OnSelectCellEx = [&](TObject*, GridSelectCell& s) {
        seen.push_back(std::to_string(s.oldCol) + "," + std::to_string(s.oldRow) + ">" + std::to_string(s.newCol) +
                       "," + std::to_string(s.newRow) + " cause " + std::to_string(s.cause));
        s.canSelect = !refuse;
    };
    click(2, 3);
    ui_test::key(Qt::Key_Down);
    ui_test::wheel(grid, -120);
    grid->SetRow(2);
    // The current cell starts at 1,1, the first one outside the fixed cells. Cause 1 is the mouse,
    // 2 the keyboard, 3 the wheel and 0 a call from code.
    EXPECT_EQ(seen, (std::vector<std::string>{"1,1>2,3 cause 1", "2,3>2,4 cause 2", "2,4>2,5 cause 3",
                                              "2,5>2,2 cause 0"}));
    refuse = true;
    click(3, 6);
    // The refused click must leave both column and row at 2,2, where SetRow put them.
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridForm, ArrowsAtTheRowEndsChangeRow)
{
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    show();
    grid->SetFocus();
    grid->SetCol(3);
    grid->SetRow(2);
    // Column 3 is the last one, so Right goes on to the first data column of the next row, and
    // Left goes back the same way. Column 0 is fixed and is skipped.
    ui_test::key(Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 3);
    ui_test::key(Qt::Key_Left);
    EXPECT_EQ(grid->Col(), 3);
    EXPECT_EQ(grid->Row(), 2);
    grid->SetCol(1);
    grid->SetRow(1);
    ui_test::key(Qt::Key_Left);
    EXPECT_EQ(grid->Row(), 1) << "no data row above";
}

TEST_F(GridForm, CheckboxAndLinkCells)
{
    grid->SetFixedRows(1);
    show();
    grid->SetFocus();
    // Column 1 holds enabled check boxes, column 2 links named after their row, and column 3
    // disabled check boxes.
    owner = [](GridCellData& cell) {
        if (cell.col == 1)
            cell.set_state(gcsCheckbox);
        if (cell.col == 2) {
            cell.set_state(gcsLink);
            cell.text = L"doc" + std::to_wstring(cell.row);
        }
        if (cell.col == 3) {
            cell.set_state(gcsCheckbox);
            cell.checkEnabled = false;
        }
    };
    std::vector<std::string> boxes;
    grid->OnCheckboxClick = [&](TObject*, const GridCellData& cell) {
        boxes.push_back(std::to_string(cell.col) + "," + std::to_string(cell.row) + " by " +
                        std::to_string(cell.checkButton));
    };
    std::vector<std::wstring> links;
    grid->OnLinkClick = [&](TObject*, const GridCellData&, const std::wstring& link) { links.push_back(link); };
    click(1, 2);
    click(1, 3, Qt::NoModifier, Qt::RightButton);
    click(3, 2);
    grid->SetCol(1);
    grid->SetRow(4);
    ui_test::key(Qt::Key_Space, Qt::NoModifier, " ");
    // The button value tells the trigger: 2 for a left click, 3 for a right click, 1 for the space
    // key. The click on the disabled box in column 3 leaves no entry.
    EXPECT_EQ(boxes, (std::vector<std::string>{"1,2 by 2", "1,3 by 3", "1,4 by 1"}));
    // With a check-box handler a press does not look for links; Enter does.
    click(2, 5);
    EXPECT_TRUE(links.empty());
    grid->SetCol(2);
    grid->SetRow(5);
    ui_test::key(Qt::Key_Return, Qt::NoModifier, "\r");
    grid->OnCheckboxClick = nullptr;
    click(2, 6);
    // "doc5" comes from Enter while the check-box handler was still set, "doc6" from the click
    // after it was removed.
    EXPECT_EQ(links, (std::vector<std::wstring>{L"doc5", L"doc6"}));
}

TEST_F(GridForm, CtrlCCopiesTheCurrentCellsText)
{
    show();
    grid->SetFocus();
    // Column and row are different digits in the text, so "v23" would not match if the two were
    // swapped.
    owner = [](GridCellData& cell) { cell.text = L"v" + std::to_wstring(cell.col) + std::to_wstring(cell.row); };
    grid->SetCol(2);
    grid->SetRow(3);
    ui_test::key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->AsText(), L"v23");
}

TEST_F(GridForm, HeaderClicksOnlyWithAValidView)
{
    grid->SetFixedRows(1);
    show();
    std::vector<std::string> heads;
    grid->OnClickHead = [&](TObject*, int c, int r) { heads.push_back(std::to_string(c) + "," + std::to_string(r)); };
    click(2, 0);
    // After this call the view no longer counts as valid, so the click on the header of column 3
    // must not reach the handler.
    grid->DontUpdateView();
    click(3, 0);
    EXPECT_EQ(heads, (std::vector<std::string>{"2,0"}));
}

TEST_F(GridForm, KeepingTheCurrentRowInView)
{
    grid->SetFixedRows(1);
    grid->SetRowCount(60);
    // Keeps all rows equally high, so the number of visible rows measured below holds at every
    // scroll position.
    grid->setAutoRowHeight(false);
    show();
    int visible = grid->VisibleRowCount();
    ASSERT_GT(visible, 4);
    grid->SelectRow(30);
    EXPECT_EQ(grid->Row(), 30);
    EXPECT_TRUE(grid->IsCurrentRowVisible());
    EXPECT_EQ(grid->TopRow() + visible - 1, 30) << "the platform scrolled it to the bottom line";

    grid->SetTopRow(1);
    grid->SetRow(40);
    // SetRow has scrolled row 40 into view, so the top row is set back once more to leave the
    // current row outside.
    grid->SetTopRow(1);
    EXPECT_FALSE(grid->IsCurrentRowVisible());
    grid->SetCurrentRowVisible(true);
    // With true the row lands in the middle: if 12 rows were visible, the top row would be 40 - 6
    // = 34.
    EXPECT_EQ(grid->TopRow(), 40 - visible / 2);
    grid->SetTopRow(50);
    grid->SetCurrentRowVisible(false);
    EXPECT_EQ(grid->TopRow(), 36) << "four rows of context above";
}
