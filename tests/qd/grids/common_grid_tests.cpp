// The common grid: the shared default tables and hint window, sorting by a
// header click, the recounting redraw and the hover hints of cut texts.
#include "qd/grids/common_grid.h"

#include "platform/vcl/forms.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

namespace {

// Drives QD_common_grid through its public calls and simulated mouse input. The CommonGrid fixture
// shows a form whose grid answers one shared text for its data rows; the other two tests build
// grids by hand, since one counts constructions and the other overrides the row count. The tables,
// the hint window and the sort fields are static and shared by all grids, so a test that leaves a
// grid alive would upset the reference count checked here.
const GRID_COLUMN kColumns[3] = {
    {"Mark", L"", nullptr, 20, false},
    {"Name", L"Name", nullptr, 80, false},
    {"Value", L"Value", nullptr, 80, false},
};

struct CommonGrid : ::testing::Test {
    TForm* form = nullptr;
    QD_common_grid* grid = nullptr;
    INIT_GRID init{3, 6, -1, 1, 1, "GridCommon", 1, 0};
    std::wstring text = L"short";

    void SetUp() override
    {
        ui_test::ensure_application();
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(300, 200);
        grid = new QD_common_grid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 300, 200);
        grid->init_grid(&init, kColumns);
        // The handler reads the member at each call, so a test can assign text later and the next
        // query sees it. Row 0 is left alone for the column titles.
        grid->OnCellData = [this](TObject*, GridCellData& cell) {
            if (cell.row > 0)
                cell.text = text;
        };
        form->Show();
        ui_test::process_events();
    }
    void TearDown() override
    {
        // The form owns the grid, so this also destroys the grid and gives up its share of the
        // static tables.
        delete form;
        ui_test::process_events();
    }
    void clickAt(int x, int y) { ui_test::click(grid, x, y); }
    void clickHeader(int col)
    {
        TRect r = grid->CellRect(col, 0);
        // The centre keeps clear of the column borders, where a press sizes instead of sorting.
        clickAt((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
};

} // namespace

TEST(CommonGridShared, TablesAndHintLiveFromTheFirstGridToTheLast)
{
    ui_test::ensure_application();
    auto* a = new QD_common_grid(nullptr);
    ASSERT_NE(QD_common_grid::DefFonts, nullptr);
    QD_HintWindow* hint = QD_common_grid::m_hint;
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(a->FontTable(), QD_common_grid::DefFonts);
    EXPECT_EQ(a->TextElemTable(), QD_common_grid::DefElems);
    EXPECT_GT(QD_common_grid::DefFonts[8].avgCharWidth, 0);
    EXPECT_TRUE(QD_common_grid::DefFonts[4].font->Style().Contains(fsBold));
    auto* b = new QD_common_grid(nullptr);
    // The first grid goes while the second lives: the hint must stay the same object, not be made
    // anew.
    delete a;
    EXPECT_EQ(QD_common_grid::m_hint, hint);
    EXPECT_NE(QD_common_grid::DefFonts, nullptr);
    delete b;
    EXPECT_EQ(QD_common_grid::m_hint, nullptr);
    EXPECT_EQ(QD_common_grid::DefFonts, nullptr);
    EXPECT_EQ(QD_common_grid::m_ref_count, 0);
    // After the count fell to zero a new grid has to build the shared objects again.
    auto* c = new QD_common_grid(nullptr);
    EXPECT_NE(QD_common_grid::m_hint, nullptr);
    delete c;
}

TEST_F(CommonGrid, HeaderClicksSortAndFlipTheDirection)
{
    std::vector<int> asked;
    // Compares the pointers as plain numbers, so items 1 and 2 give -1 and the sign shows whether
    // the grid reversed the result.
    grid->OnSortCol = [&](TObject*, int id, void* a, void* b) {
        asked.push_back(id);
        return static_cast<int>(reinterpret_cast<std::intptr_t>(a) - reinterpret_cast<std::intptr_t>(b));
    };
    clickHeader(2);
    EXPECT_EQ(grid->getSortColId(), 2);
    EXPECT_EQ(grid->SortColType(), sctDown);
    EXPECT_EQ(QD_common_grid::m_sort_grid, grid);
    EXPECT_EQ(QD_common_grid::m_sort_col_id, 2);
    // The callback gets two items and no grid, hence the static grid and column set by the click.
    // Down passes the -1 on, Up turns it round.
    EXPECT_LT(QD_common_grid::sort_col_proc(reinterpret_cast<void*>(1), reinterpret_cast<void*>(2)), 0);
    clickHeader(2);
    EXPECT_EQ(grid->SortColType(), sctUp);
    EXPECT_GT(QD_common_grid::sort_col_proc(reinterpret_cast<void*>(1), reinterpret_cast<void*>(2)), 0);
    clickHeader(2);
    EXPECT_EQ(grid->SortColType(), sctDown);
    // A click on another column keeps the direction; a flip here would have given sctDown.
    grid->SetSortColType(sctUp);
    clickHeader(1);
    EXPECT_EQ(grid->getSortColId(), 1);
    EXPECT_EQ(grid->SortColType(), sctUp);
    // Near a border the press sizes the column instead.
    TRect r = grid->CellRect(2, 0);
    clickAt(r.Right - 3, (r.Top + r.Bottom) / 2);
    EXPECT_EQ(grid->getSortColId(), 1);
    // The owner may refuse a column.
    grid->OnCanSortCol = [](TObject*, int id) { return id != 2; };
    clickHeader(2);
    EXPECT_EQ(grid->getSortColId(), 1);
}

TEST(CommonGridRedraw, RecountsTheRowsAndKeepsOneDataRowWhenThereIsNoContent)
{
    ui_test::ensure_application();
    struct Counted : QD_common_grid {
        using QD_common_grid::QD_common_grid;
        int content = 6;
        int countGridRows() override { return content; }
    };
    TForm* form = NewObject<TForm>(nullptr);
    auto* grid = new Counted(form);
    grid->SetParent(form);
    grid->SetRowCount(6);
    grid->SetFixedRows(1);
    grid->SetRow(5);
    grid->content = 3;
    // Rows 0 to 2 remain, so the current row 5 is pulled back to 2.
    grid->ForceRedraw(true);
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->ViewValid());
    grid->content = 1; // only the header
    grid->ForceRedraw(false);
    // One counted row equals the fixed rows; a second is added so that row 1 can be current.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_FALSE(grid->ViewValid());
    EXPECT_TRUE(grid->CanRepaint());
    delete form;
}

TEST_F(CommonGrid, OneLineListShowsAHintOnlyForCutTexts)
{
    grid->SetOneLineList(true);
    TRect r = grid->CellRect(1, 2);
    grid->Perform(WM_MOUSEMOVE, 0, MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_FALSE(QD_common_grid::m_hint->Visible());
    text = L"a text much longer than the eighty pixels of its column";
    // Same cell, one pixel further: only the longer text can explain the hint.
    grid->Perform(WM_MOUSEMOVE, 0, MAKELPARAM((r.Left + r.Right) / 2 + 1, (r.Top + r.Bottom) / 2));
    ASSERT_TRUE(QD_common_grid::m_hint->Visible());
    EXPECT_EQ(QD_common_grid::m_hint->hintText(), text);
    EXPECT_FALSE(QD_common_grid::m_hint->multiLine());
    // Any press hides it.
    clickAt(r.Left + 5, r.Top + 5);
    EXPECT_FALSE(QD_common_grid::m_hint->Visible());
}
