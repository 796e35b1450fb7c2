// The platform grid on a window: painting grabbed to PNG, input, editor.
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/win/scroll_bar.h"
#include "tests/platform/vcl/form_fixture.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_test;

// Puts a string grid over the whole client area of the form. Cells are 60 x 20 with one-pixel
// lines, so column n starts at 61n and row n at 21n, and the cells cover 244 x 126 pixels. The
// tests rely on these numbers for their click and probe points.
struct GridWindow : FormTest {
    TStringGrid* grid = nullptr;
    void SetUp() override
    {
        // The base class has to run first, since the form is used right after it.
        FormTest::SetUp();
        form->SetClientSize(300, 200);
        grid = add<TStringGrid>(0, 0, 300, 200);
        grid->SetDefaultColWidth(60);
        grid->SetDefaultRowHeight(20);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        // A data cell's text is ten times its column plus its row, so column 2, row 3 holds "23"
        // and a wrong cell shows at once.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 6; ++r)
                grid->SetCells(c, r, r == 0 ? L"Col " + std::to_wstring(c) : std::to_wstring(c * 10 + r));
    }
};

TEST_F(GridWindow, PaintsLinesFixedCellsAndTheSelection)
{
    grid->SetOptions(grid->Options() | goRangeSelect);
    form->Show();
    grid->SetSelection(TGridRect{1, 1, 2, 2});
    QImage image = grab(grid);
    ASSERT_FALSE(image.isNull());
    image.save(QString::fromStdString(::testing::TempDir() + "grid_selection.png"));
    // Points are relative to the client area. Column 2 covers x 122 to 181, which puts its line at
    // 182; row 2 covers y 42 to 61, with its line at 62. Both line probes lie outside the selected
    // range, and x = 280 is past the last column's end at 244.
    struct Probe {
        const char* what;
        int x, y;
        TColor color;
    } probes[] = {
        {"fixed corner", 30, 10, clBtnFace},    {"fixed header", 90, 10, clBtnFace},
        {"fixed column", 30, 50, clBtnFace},    {"selected cell", 160, 50, clHighlight},
        {"data cell", 220, 90, clWindow},       {"line between data columns", 182, 90, clSilver},
        {"line between data rows", 220, 62, clSilver}, {"beyond the columns", 280, 100, clWindow},
    };
    RECT ca = grid->client_area(); // inside the grid's sunken border
    for (const Probe& p : probes)
        EXPECT_EQ(pixel(image, p.x + ca.left, p.y + ca.top), ColorToRGB(p.color)) << p.what;
    EXPECT_EQ(grid->Selection(), (TGridRect{1, 1, 2, 2}));
}

TEST_F(GridWindow, ClicksKeysAndTheInPlaceEditor)
{
    grid->SetOptions(grid->Options() | goEditing);
    std::vector<std::string> selected;
    // The handler leaves its bool argument alone, so each cell is accepted; it only notes which
    // cells the grid asks about.
    grid->OnSelectCell = [&](TObject*, int c, int r, bool&) {
        selected.push_back(std::to_string(c) + "," + std::to_string(r));
    };
    form->Show();
    grid->SetFocus();
    click(grid, 130, 50); // column 2, row 2
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 2);
    key(Qt::Key_Down);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(selected, (std::vector<std::string>{"2,2", "2,3"}));

    // The first Enter opens the editor with the cell's text, and the second stores the text and
    // closes it.
    key(Qt::Key_Return);
    ASSERT_TRUE(grid->EditorMode());
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    EXPECT_TRUE(grid->InplaceEditor()->Visible());
    EXPECT_EQ(grid->InplaceEditor()->Text(), L"23");
    type("7");
    key(Qt::Key_Return);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(2, 3), L"7") << "the typed text replaced the selected cell text";
    // The next character goes to whichever control has the focus, so the grid must have it back.
    EXPECT_TRUE(grid->Focused());

    type("9"); // a character opens the editor and goes into it
    ASSERT_TRUE(grid->EditorMode());
    key(Qt::Key_Escape);
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(grid->Cells(2, 3), L"7") << "Esc puts the old text back";
}

TEST_F(GridWindow, ScrollBarShowsTheWin32Range)
{
    form->Show();
    SCROLLBARINFO info;
    // The first state entry describes the scroll bar as a whole. Six rows need 126 of about 200
    // pixels, so the bar stays hidden.
    ASSERT_TRUE(GetScrollBarInfo(grid->Handle(), OBJID_VSCROLL, &info));
    EXPECT_EQ(info.rgstate[0], STATE_SYSTEM_INVISIBLE) << "six rows fit";
    // Forty rows need 840 pixels, so the bar must appear; the events are run before its state is
    // asked for again.
    grid->SetRowCount(40);
    process_events();
    ASSERT_TRUE(GetScrollBarInfo(grid->Handle(), OBJID_VSCROLL, &info));
    EXPECT_EQ(info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
    EXPECT_GT(info.rcScrollBar.bottom - info.rcScrollBar.top, 100);
    TGridDrawInfo draw;
    grid->CalcDrawInfo(draw);
    EXPECT_LT(draw.Horz.GridExtent, grid->ClientWidth()) << "the bar narrows the cells' area";
    TGridScrollRange r = grid->ScrollRange(SB_VERT);
    EXPECT_TRUE(r.Visible);
    // The scroll codes arrive as window messages here, so the path from the message to the model
    // is tested too.
    grid->Perform(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_GT(grid->TopRow(), 1);
    grid->Perform(WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    // The last position is the start of the last full page, not Max. The range read before
    // scrolling still holds, because the row count has not changed.
    EXPECT_EQ(grid->ScrollRange(SB_VERT).Pos, r.Max - r.Page + 1);
    grid->SetRow(10);
    // One notch is 120, so -360 is three rows down, from 10 to 13.
    wheel(grid, -360);
    EXPECT_EQ(grid->Row(), 13) << "three notches down, three rows down";
    wheel(grid, 120);
    EXPECT_EQ(grid->Row(), 12);
    bool asked = false;
    // Setting handled keeps the grid's own wheel step from running.
    grid->OnMouseWheel = [&](TObject*, TShiftState, int, TPoint, bool& handled) {
        asked = true;
        handled = true;
    };
    wheel(grid, 120);
    EXPECT_TRUE(asked);
    EXPECT_EQ(grid->Row(), 12) << "an owner that handles the wheel keeps the row";
}

} // namespace
