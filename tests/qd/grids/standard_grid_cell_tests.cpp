// Cell records of the owner-data grid: what the owner sees, what the grid
// makes of its answer, and the requests served later.
#include "grid_fixture.h"

#include "qd/grids/grid_iterator.h"

#include "platform/vcl/published.h"

using namespace grid_test;

// Each query runs the owner handler once, and the handler only records the cell it receives, so
// every string shows what the grid filled in before any answer. Type and state are set separately:
// the header and the corner have type 1, while a fixed column beside a data row keeps type 0 and
// still carries state 0x4.
TEST_F(GridForm, OwnerSeesTheDefaultsOfEachKindOfCell)
{
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    show();
    grid->SetFocus();
    std::vector<std::string> seen;
    owner = [&](GridCellData& cell) { seen.push_back(describe(cell)); };
    // The current cell must be 2,3 and the grid focused before the queries, because the last table
    // row expects state 0x3 there.
    grid->SetCol(2);
    grid->SetRow(3);
    struct Row {
        const char* what;
        int col, row;
        const char* expected;
    } rows[] = {
        {"header", 2, 0, "2,0 type=1 state=0x4 fmt=0x10"},
        {"corner", 0, 0, "0,0 type=1 state=0x4 fmt=0x10"},
        {"fixed column of a data row", 0, 2, "0,2 type=0 state=0x4 fmt=0x10"},
        {"data cell", 1, 2, "1,2 type=0 state=0 fmt=0x10"},
        {"current cell of the focused grid", 2, 3, "2,3 type=0 state=0x3 fmt=0x10"},
    };
    for (const Row& r : rows) {
        // Showing the grid or moving the current cell may already have called the handler, so old
        // entries go before the single call is counted.
        seen.clear();
        grid->GetCellState(r.col, r.row);
        ASSERT_EQ(seen.size(), 1u) << r.what;
        EXPECT_EQ(seen[0], r.expected) << r.what;
    }
}

// GetCellState returns the state after the grid has adjusted the handler's answer, not the bits as
// the handler left them. An enabled check box marked editable comes back as gcsCheckbox alone, and
// with checkEnabled false it gains gcsReadOnly.
TEST_F(GridForm, OwnersAnswerIsCompletedByTheGrid)
{
    grid->SetFixedRows(1);
    show();
    struct Row {
        const char* what;
        std::function<void(GridCellData&)> answer;
        bool oneLine;
        int row;
        std::uint32_t state;
        std::uint32_t format;
    } rows[] = {
        {"enabled check box is neither read-only nor editable",
         [](GridCellData& c) { c.set_state(gcsCheckbox | gcsEditable); }, false, 2, gcsCheckbox, DT_WORDBREAK},
        {"disabled check box is read-only",
         [](GridCellData& c) {
             c.set_state(gcsCheckbox);
             c.set_editable();
             c.checkEnabled = false;
         },
         false, 2, gcsCheckbox | gcsReadOnly, DT_WORDBREAK},
        {"one-line list makes data rows single-line", [](GridCellData&) {}, true, 2, 0,
         DT_SINGLELINE | DT_END_ELLIPSIS},
        {"one-line list leaves the header wrapping", [](GridCellData&) {}, true, 0, gcsFixed, DT_WORDBREAK},
    };
    for (const Row& r : rows) {
        owner = r.answer;
        grid->SetOneLineList(r.oneLine);
        EXPECT_EQ(grid->GetCellState(1, r.row), r.state) << r.what;
        // The format is read from the shared cell record, which holds the result of the latest
        // query, so this check has to follow the GetCellState call above.
        EXPECT_EQ(grid->cellData().textFormat, r.format) << r.what;
    }
}

TEST_F(GridForm, NoOwnerEventWhileTheViewIsNotValid)
{
    int asked = 0;
    owner = [&](GridCellData& cell) {
        ++asked;
        cell.text = L"x";
    };
    // The handler is already installed and counting here, so neither this call nor anything before
    // the zero check may ask for a cell.
    form->Show();
    // From here until UpdateView a text query returns an empty string without calling the handler.
    // The same query afterwards returns the handler's text.
    grid->DontUpdateView();
    EXPECT_EQ(grid->GetCellText(1, 1), L"");
    EXPECT_EQ(asked, 0);
    grid->UpdateView();
    EXPECT_EQ(grid->GetCellText(1, 1), L"x");
}

TEST_F(GridForm, FrozenFirstRowShowsTheFirstDataRowAtTheTop)
{
    grid->SetFixedRows(1);
    grid->SetRowCount(40);
    grid->SetBlockFirstRow(true);
    show();
    // The text echoes the row number the handler was given, which reveals the data row behind each
    // queried grid row.
    owner = [](GridCellData& cell) { cell.text = L"row " + std::to_wstring(cell.row); };
    EXPECT_EQ(grid->GetCellText(1, 1), L"row 1");
    EXPECT_EQ(grid->GetCellText(1, 2), L"row 2");
    // With row 10 at the top, querying row 10 yields data row 1, while row 11 still yields its own
    // data. The frozen row takes the place of the top row and does not push the others down.
    grid->SetTopRow(10);
    EXPECT_EQ(grid->GetCellText(1, 10), L"row 1");
    EXPECT_EQ(grid->GetCellText(1, 11), L"row 11");
}

// Text and background colours are picked separately, so one cell can mix two elements: a read-only
// cell of type gctFixed takes its text from element 9 and its background from element 8. Focus
// beats selection, and selection beats read-only.
TEST_F(GridForm, ColoursComeFromTheTextElementsInStateOrder)
{
    grid->SetFixedRows(1);
    show();
    const auto& e = tables.elems;
    grid->SetFocus();
    // Only the row is set; the focused case at 1,3 relies on column 1 already being the current
    // one.
    grid->SetRow(3);
    struct Row {
        const char* what;
        int col, row;
        std::function<void(GridCellData&)> answer;
        TColor text, back;
    } rows[] = {
        {"ordinary cell: element 9", 1, 2, [](GridCellData&) {}, e[9].textColor, e[9].backColor},
        {"header: element 1", 1, 0, [](GridCellData&) {}, e[1].textColor, e[1].backColor},
        {"read-only ordinary cell: element 8", 1, 2, [](GridCellData& c) { c.set_read_only(); }, e[8].textColor,
         e[8].backColor},
        {"read-only fixed-looking cell keeps its text colour", 1, 2,
         [](GridCellData& c) {
             c.cellType = gctFixed;
             c.set_read_only();
         },
         e[9].textColor, e[8].backColor},
        {"selected wins over read-only", 1, 2,
         [](GridCellData& c) {
             c.set_read_only();
             c.set_state(gcsSelected);
         },
         e[4].textColor, e[4].backColor},
        {"focused wins over selected", 1, 3, [](GridCellData& c) { c.set_read_only(); }, e[3].textColor,
         e[3].backColor},
        {"link is blue, owner background wins", 1, 2,
         [](GridCellData& c) {
             c.set_state(gcsLink);
             c.backColor = clYellow;
         },
         clBlue, clYellow},
        {"whole-row text: element 2 on the read-only background", 1, 2,
         [](GridCellData& c) { c.set_whole_row_text(L"all"); }, e[2].textColor, e[8].backColor},
    };
    for (const Row& r : rows) {
        owner = r.answer;
        TRect rect = grid->CellRect(r.col, r.row);
        ASSERT_TRUE(grid->getCellData(r.col, r.row, false, nullptr, rect)) << r.what;
        EXPECT_EQ(grid->cellData().textElem.textColor, r.text) << r.what;
        EXPECT_EQ(grid->cellData().textElem.backColor, r.back) << r.what;
    }
    // Error texts use the colour set's error colour.
    owner = [](GridCellData& c) { c.set_state(gcsError | gcsBold | gcsItalic); };
    // Preparing the cell also sets up the drawing canvas, so the bold and italic bits can be
    // checked on its font without painting.
    grid->getCellData(1, 2, false, nullptr, grid->CellRect(1, 2));
    EXPECT_EQ(grid->cellData().effective_text_color(), grid->Colors()->ErrorColor());
    EXPECT_TRUE(grid->drawCanvas()->Font()->Style().Contains(fsBold));
    EXPECT_TRUE(grid->drawCanvas()->Font()->Style().Contains(fsItalic));
}

// The query names column 2, yet the record's rectangle starts at 0 and covers four columns of 60 +
// 1, so its right edge is 244. The handler supplies only the text; cell type, read-only and
// spanning bits and the centred format follow from that.
TEST_F(GridForm, WholeRowTextSpansAllColumns)
{
    show();
    owner = [](GridCellData& c) { c.set_whole_row_text(L"total"); };
    grid->GetCellState(2, 3);
    const GridCellData& cell = grid->cellData();
    EXPECT_EQ(cell.rect.Left, 0);
    EXPECT_EQ(cell.rect.Right, 4 * (60 + 1));
    EXPECT_EQ(cell.cellType, gctWholeRow);
    EXPECT_EQ(cell.state, gcsReadOnly | gcsSpanning);
    EXPECT_TRUE(cell.has_text_format(DT_CENTER | DT_WORDBREAK));
}

// The request is served from the event loop, so it needs its own copy of the cell's column, row,
// id, text and item. The handler asks for the editor only at 2,3, and comparing the whole list
// also proves that it is served just once.
TEST_F(GridForm, CustomEditorRequestArrivesAfterTheHandlerWithItsCell)
{
    show();
    int item = 0;
    owner = [&](GridCellData& cell) {
        cell.text = L"cell " + std::to_wstring(cell.col) + L"," + std::to_wstring(cell.row);
        cell.item = &item;
        if (cell.col == 2 && cell.row == 3)
            cell.invoke_custom_editor();
    };
    std::vector<std::wstring> served;
    grid->OnCustomEditor = [&](TObject*, GridEditorCell& e) {
        served.push_back(std::to_wstring(e.col) + L"," + std::to_wstring(e.row) + L"," + std::to_wstring(e.colId) +
                         L" " + e.text + (e.item == &item ? L" item" : L""));
    };
    grid->GetCellState(2, 3);
    grid->GetCellState(1, 1); // the record is reused before the request is served
    EXPECT_TRUE(served.empty());
    ui_test::process_events();
    EXPECT_EQ(served, (std::vector<std::wstring>{L"2,3,2 cell 2,3 item"}));
}

// The gradient ends must follow both a single colour change and the replacement of the whole set.
TEST_F(GridForm, ColourChangeRecomputesTheHeaderGradient)
{
    show();
    grid->Colors()->set_color(QD_GRADIENT_HI, clRed);
    grid->Colors()->set_color(QD_GRADIENT_LO, clBlue);
    EXPECT_EQ(grid->headerGradientTop(), ColorToRGB(clRed));
    EXPECT_EQ(grid->headerGradientBottom(), ColorToRGB(clBlue));
    QD_Colors other;
    other.set_color(QD_GRADIENT_HI, clLime);
    other.set_color(QD_GRADIENT_LO, clLime);
    grid->setColors(&other);
    EXPECT_EQ(grid->headerGradientTop(), ColorToRGB(clLime));
    // The grid keeps its own set and its own handler.
    EXPECT_NE(grid->Colors(), &other);
    // A change made after setColors must still reach the gradient, which shows that the grid goes
    // on listening to its own set.
    grid->Colors()->set_color(QD_GRADIENT_LO, clRed);
    EXPECT_EQ(grid->headerGradientBottom(), ColorToRGB(clRed));
}

TEST_F(GridForm, PublishedPropertiesStartAtTheirDefaults)
{
    const TClassInfo* info = grid->ClassInfo();
    // These checks need an untouched grid, so they come before the SetOrd calls below, which
    // change SortColType and ShowBorder.
    for (const char* name : {"AlignColNumber", "AlignColMinWidth", "AlwaysSelectCell", "ArrowsChangeRow",
                             "AutoRowHeight", "AutoSize", "BlockFirstRow", "DblClickAdjustColumnSize",
                             "HighlightCurrentRow", "OneLineList", "ShowBorder", "SortColNumber", "SortColType",
                             "UseChecks"}) {
        const TPropInfo* prop = info->Find(name);
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_TRUE(prop->IsDefault(*grid)) << name;
    }
    // The check options start empty although their stream default is all set.
    EXPECT_FALSE(info->Find("UseChecksOptions")->IsDefault(*grid));
    info->Find("SortColType")->SetOrd(*grid, sctUp);
    EXPECT_EQ(grid->SortColType(), sctUp);
    // A set's ordinal is a bit mask: 2 has only bit 1 set, which selects ucDrawSelected alone.
    info->Find("UseChecksOptions")->SetOrd(*grid, 2);
    EXPECT_EQ(grid->UseChecksOptions(), TChecksOptions{ucDrawSelected});
    info->Find("ShowBorder")->SetOrd(*grid, 0);
    EXPECT_EQ(grid->BorderWidth(), 0);
}
