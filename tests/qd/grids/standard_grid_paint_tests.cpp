// Painting and sizing of the owner-data grid, checked on grabbed offscreen
// images and on measured sizes (font metrics measured at 96 DPI).
#include "grid_fixture.h"

#include "qd/drawing.h"

#include <QImage>

using namespace grid_test;

namespace {

// The grabbed pixel at a client point (the grab includes the border).
COLORREF at(const QImage& image, int x, int y) { return ui_test::pixel(image, x + 1, y + 1); }

// Height of one line of text in a font, as the cell-text routine gives it.
int line_height(const QD_FONT& font, const std::wstring& text, int width, UINT format)
{
    TBitmap probe(4, 4);
    HDC dc = probe.Canvas()->Handle();
    SelectObject(dc, font.font->Handle());
    RECT r{0, 0, width, 20};
    return draw_cell_text(dc, font.avgCharWidth, clBlack, r, text, format | DT_CALCRECT | DT_EDITCONTROL);
}

// The colour of row y of a split gradient over a cell of height h.
COLORREF split_at(TColor a, TColor b, TColor c, int h, int y)
{
    TBitmap probe(2, h);
    draw_split_gradient(probe.Canvas(), TRect(0, 0, 2, h), a, b, c);
    return ColorToRGB(probe.Canvas()->Pixel(0, y));
}

} // namespace

TEST_F(GridForm, PaintsCellsLinesAndTheEmptyArea)
{
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->setAutoRowHeight(false);
    owner = [](GridCellData& cell) {
        if (cell.col == 2 && cell.row == 2)
            cell.backColor = clAqua;
        if (cell.col == 1 && cell.row == 3)
            cell.drawParts = 0;
    };
    show();
    grid->SetFocus();
    grid->SetCol(1);
    grid->SetRow(1);
    QImage image = ui_test::grab(grid);
    ASSERT_FALSE(image.isNull());
    image.save(QString::fromStdString(::testing::TempDir() + "standard_grid.png"));
    QD_Colors* c = grid->Colors();
    // Columns are 60 wide with a one-pixel line; rows 20 high.
    struct Probe {
        const char* what;
        int x, y;
        COLORREF color;
    } probes[] = {
        {"owner background", 150, 50, ColorToRGB(clAqua)},
        {"ordinary cell: element 9 background", 150, 70, ColorToRGB(tables.elems[9].backColor)},
        {"bottom grid line", 150, 62, ColorToRGB(c->LineColor())},
        {"right grid line", 182, 50, ColorToRGB(c->LineColor())},
        {"right of the last column", 250, 30, ColorToRGB(c->Background())},
        {"below the last row", 100, 150, ColorToRGB(c->Background())},
        {"focused cell: focus gradient", 90, 23,
         split_at(c->FocusGradientHi(), c->FocusGradientMid(), c->FocusGradientLo(), 20, 2)},
        {"header 3D frame, top-left colour", 100, 0, ColorToRGB(c->HeaderBorderHi())},
        {"header 3D frame, bottom-right colour", 100, 20, ColorToRGB(c->HeaderBorderLo())},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(at(image, p.x, p.y), p.color) << p.what;
    // A cell drawing nothing keeps what the bitmap held: neither its
    // background nor its grid lines come from this cell.
    EXPECT_NE(at(image, 90, 70), ColorToRGB(tables.elems[9].backColor));
    // The one-pixel border around the window.
    EXPECT_EQ(ui_test::pixel(image, 5, 0), ColorToRGB(c->BorderLo()));
    EXPECT_EQ(ui_test::pixel(image, 5, image.height() - 1), ColorToRGB(c->BorderHi()));
}

TEST_F(GridForm, MarkedRowsShowTheCheckSymbolAndTheSelection)
{
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    grid->setAutoRowHeight(false);
    show();
    grid->SetRow(5);
    grid->setChecks(2, true);
    grid->setChecks(3, true);
    QImage plain = ui_test::grab(grid);
    grid->SetUseChecksOptions(TChecksOptions{ucDrawCheck, ucDrawSelected});
    QImage shown = ui_test::grab(grid);
    auto inked = [&](const QImage& img, int row) {
        int n = 0;
        TRect r = grid->CellRect(0, row);
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            for (int x = r.Left + 1; x < r.Right - 1; ++x)
                if (at(img, x, y) == ColorToRGB(tables.elems[1].textColor))
                    ++n;
        return n;
    };
    EXPECT_EQ(inked(plain, 2), 0);
    EXPECT_GT(inked(shown, 2), 0) << "check symbol in the mark column";
    EXPECT_EQ(inked(shown, 4), 0) << "unmarked row";
    TPoint p = centre(2, 3);
    EXPECT_EQ(at(plain, p.x, grid->CellRect(2, 3).Top), ColorToRGB(tables.elems[9].backColor));
    QD_Colors* c = grid->Colors();
    EXPECT_EQ(at(shown, p.x, grid->CellRect(2, 3).Top + 2),
              split_at(c->SelGradientHi(), c->SelGradientMid(), c->SelGradientLo(), 20, 2));
}

TEST_F(GridForm, SortArrowFollowsTheHeaderAlignment)
{
    grid->SetFixedRows(1);
    grid->SetFixedCols(0);
    grid->SetColCount(3);
    grid->SetDefaultColWidth(100);
    grid->setAutoRowHeight(false);
    UINT align = DT_LEFT;
    owner = [&](GridCellData& cell) {
        if (cell.row == 0) {
            cell.text = L"Ab";
            cell.set_text_format(align);
            cell.backColor = clWhite;
        }
    };
    grid->SetSortColNumber(1);
    show();
    TBitmap probe(4, 4);
    probe.Canvas()->SetFont(*tables.fonts[0].font);
    int tw = probe.Canvas()->TextWidth(L"Ab");
    // The leftmost dark pixel of the arrow in the header of column 1.
    auto arrow_x = [&](int from) {
        QImage img = ui_test::grab(grid);
        TRect cell = grid->CellRect(1, 0);
        int y0 = (cell.Height() - 6) / 2;
        for (int x = cell.Left; x < cell.Right; ++x)
            for (int y = y0; y < y0 + 8; ++y) {
                COLORREF px = at(img, x, cell.Top + y);
                if (GetRValue(px) < 0x40 && GetGValue(px) < 0x40 && GetBValue(px) < 0x40 && x - cell.Left >= from)
                    return x - cell.Left;
            }
        return -1;
    };
    struct Row {
        const char* what;
        UINT format;
        int expected;
        int from; // where the search starts: past the text when it lies left
    } rows[] = {
        {"left", DT_LEFT, tw + 6, tw + 4},
        {"right", DT_RIGHT, 100 - tw - 12, 0},
        {"centred", DT_CENTER, (100 + tw) / 2 + 6, (100 + tw) / 2 + 2},
    };
    for (const Row& r : rows) {
        align = r.format;
        grid->InvalidateGrid();
        int x = arrow_x(r.from);
        // The arrow's widest row starts at its left edge; its tip is 3 further in.
        EXPECT_TRUE(x == r.expected || x == r.expected + 1) << r.what << " at " << x;
    }
    // The arrows are made once and freed by the stop that balances the first start.
    Qd_standard_grid_init();
    Qd_standard_grid_init();
    ASSERT_NE(QD_standard_grid::sortArrows.up, nullptr);
    Qd_standard_grid_fini();
    EXPECT_NE(QD_standard_grid::sortArrows.up, nullptr);
    Qd_standard_grid_fini();
    EXPECT_EQ(QD_standard_grid::sortArrows.up, nullptr);
    EXPECT_EQ(QD_standard_grid::sortArrows.down, nullptr);
}

TEST_F(GridForm, RowHeightsFollowTheTexts)
{
    grid->SetFixedRows(1);
    grid->SetColCount(3);
    grid->SetDefaultColWidth(80);
    grid->TGridModel::SetDefaultRowHeight(10);
    owner = [](GridCellData& cell) {
        if (cell.row == 2 && cell.col == 1)
            cell.text = L"one two three four five six seven eight";
        if (cell.row == 3 && cell.col == 2)
            cell.text = L"short";
    };
    show();
    const QD_FONT& f = tables.fonts[0];
    int one = f.height + 4;
    int wrapped = line_height(f, L"one two three four five six seven eight", 80, DT_WORDBREAK);
    ASSERT_GT(wrapped, one);
    EXPECT_EQ(grid->RowHeights(1), 10) << "empty row keeps the default height";
    EXPECT_EQ(grid->RowHeights(2), wrapped);
    EXPECT_EQ(grid->RowHeights(3), one);

    QD_standard_grid::touchMode = true;
    EXPECT_EQ(grid->UpdateRowHeight(1, false), 10 + 8);

    grid->OnDrawCellSetRowHeight = [](TObject*, int row, int& h) {
        if (row == 3)
            h = 33;
    };
    grid->SetRowHeights(4, -1);
    grid->UpdateView();
    EXPECT_EQ(grid->RowHeights(3), 33);
    EXPECT_EQ(grid->RowHeights(4), -1) << "a hidden row stays hidden";
}

// A header wraps between words only: a word wider than its column keeps
// one line, centred and cut at the cell's edges, where an ordinary cell
// breaks it at the character that does not fit.
TEST_F(GridForm, HeaderTextsWrapBetweenWordsAndCutAWordThatDoesNotFit)
{
    const QD_FONT& f = tables.fonts[0];
    TBitmap probe(4, 4);
    probe.Canvas()->SetFont(*f.font);
    const int kind = probe.Canvas()->TextWidth(L"Kind");
    const int volume = probe.Canvas()->TextWidth(L"volume");
    const int margin = f.avgCharWidth / 2 * 2;
    grid->SetFixedRows(1);
    grid->SetColCount(4);
    grid->SetRowCount(2);
    grid->SetColWidths(1, kind / 2 + margin);
    grid->SetColWidths(2, volume + margin + 2);
    grid->SetColWidths(3, kind / 2 + margin);
    owner = [](GridCellData& cell) {
        if (cell.col == 1 && cell.row == 0)
            cell.text = L"Kind";
        if (cell.col == 2 && cell.row == 0)
            cell.text = L"Net volume";
        if (cell.col == 3 && cell.row == 1)
            cell.text = L"Kind";
    };
    show();
    const QImage image = ui_test::grab(grid);
    image.save(QString::fromStdString(::testing::TempDir() + "grid_headers.png"));
    // The rows of a cell that hold dark text pixels (frame lines left out).
    auto ink_rows = [&](int col, int row) {
        const TRect cell = grid->CellRect(col, row);
        int first = -1, last = -1;
        for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
            for (int x = cell.Left + 1; x < cell.Right - 1; ++x) {
                const COLORREF px = at(image, x, y);
                if (GetRValue(px) < 0x80 && GetBValue(px) < 0x80) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            }
        return std::make_pair(first, last);
    };
    const int two_lines = 2 * f.height + 4;
    EXPECT_EQ(grid->RowHeights(0), two_lines) << "the two-word header takes two lines, the narrow one one";
    const auto [kind_top, kind_bottom] = ink_rows(1, 0);
    ASSERT_GE(kind_top, 0) << "the cut word shows";
    EXPECT_LT(kind_bottom - kind_top, f.height) << "\"Kind\" stays on one line";
    const auto [net_top, net_bottom] = ink_rows(2, 0);
    EXPECT_GE(net_bottom - net_top, f.height) << "\"Net volume\" wraps between its words";
    EXPECT_GT(grid->RowHeights(1), f.height + 4) << "a data cell still breaks a word that does not fit";
}

TEST_F(GridForm, StretchColumnFillsTheWidthDownToItsMinimum)
{
    grid->SetFixedCols(0);
    grid->SetColCount(3);
    grid->setAutoRowHeight(false);
    show();
    grid->SetAlignColNumber(1);
    int client = grid->ClientWidth(); // no scroll bar shows
    EXPECT_EQ(grid->ColWidths(1), client - 3 - 120);
    grid->setColWidths(1, 50); // the stretch column's width is its minimum
    EXPECT_EQ(grid->AlignColMinWidth(), 50);
    grid->SetColWidths(0, 300);
    EXPECT_EQ(grid->ColWidths(1), 50);
    EXPECT_TRUE(grid->alignColClipped());
}

TEST_F(GridForm, AutoSizeHeightIsTheSumOfTheRows)
{
    grid->SetRowCount(3);
    grid->SetFixedRows(1);
    grid->TGridModel::SetDefaultRowHeight(18);
    show();
    grid->setAutoSize(true);
    EXPECT_EQ(grid->Height(), 3 * (18 + 1) + 2);
}

TEST_F(GridForm, FittingAColumnToItsContents)
{
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->Options() | goColSizing);
    grid->SetDblClickAdjustColumnSize(true);
    grid->setAutoRowHeight(false);
    std::wstring longText = L"a rather long cell text";
    owner = [&](GridCellData& cell) {
        if (cell.col == 1 && cell.row == 2)
            cell.text = longText;
        if (cell.col == 2 && cell.row == 3) {
            cell.text = longText + longText;
            cell.set_state(gcsSpanning);
        }
    };
    show();
    TBitmap probe(4, 4);
    HDC dc = probe.Canvas()->Handle();
    SelectObject(dc, tables.fonts[0].font->Handle());
    RECT r{0, 0, INT_MAX, INT_MAX};
    DrawTextW(dc, longText.c_str(), -1, &r, DT_WORDBREAK | DT_CALCRECT | DT_EDITCONTROL);
    int fitted = r.right + tables.fonts[0].avgCharWidth + 1;

    // 3 pixels left of the header's right edge fits the column itself.
    TRect head = grid->CellRect(1, 0);
    ui_test::double_click(grid, head.Right - 3, 5);
    EXPECT_EQ(grid->ColWidths(1), fitted);
    // 3 pixels right of the left edge of column 3 fits column 2, whose only
    // text spans: the minimum of 10 plus the line.
    head = grid->CellRect(3, 0);
    ui_test::double_click(grid, head.Left + 3, 5);
    EXPECT_EQ(grid->ColWidths(2), 10 + 1);
    // The fixed column is never fitted.
    head = grid->CellRect(1, 0);
    ui_test::double_click(grid, head.Left + 2, 5);
    EXPECT_EQ(grid->ColWidths(0), 60);
}

TEST_F(GridForm, DoubleClickOnADataRowSkipsTheMarksOfItsRelease)
{
    grid->SetFixedCols(1);
    grid->SetFixedRows(1);
    int dbl = 0;
    grid->OnDblClick = [&](TObject*) { ++dbl; };
    show();
    TPoint p = centre(0, 3);
    ui_test::double_click(grid, p.x, p.y);
    EXPECT_EQ(dbl, 1);
    // The first press and release marked the row; the double-click's own
    // release changes nothing.
    EXPECT_TRUE(grid->getChecks(3));
    EXPECT_EQ(grid->CheckCount(), 1);
}

TEST_F(GridForm, SecondTextsDrawUnderTheMainTextInElement18)
{
    for (auto& e : tables.elems) {
        e.backColor = clWhite;
        e.textColor = clBlack;
    }
    tables.elems[1].backColor = clBtnFace;
    tables.elems[18].textColor = clRed; // no anti-aliased black pixel is pure red
    tables.elems[18].fontIndex = 1;
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetDefaultColWidth(90);
    grid->SetSortColNumber(1);
    grid->SetUseChecksOptions(TChecksOptions{ucDrawCheck});
    owner = [](GridCellData& cell) {
        if (cell.row == 0) {
            cell.text = cell.col == 0 ? L"" : L"Column " + std::to_wstring(cell.col);
            return;
        }
        if (cell.col == 1)
            cell.text = L"Wall " + std::to_wstring(cell.row);
        if (cell.col == 2 && cell.row == 2) {
            cell.text = L"main";
            cell.secondText = L"second";
        }
        if (cell.col == 2 && cell.row == 3)
            cell.secondText = L"only";
        if (cell.col == 3 && cell.row == 4) {
            cell.text = L"link";
            cell.set_state(gcsLink);
        }
    };
    show();
    grid->setChecks(2, true);
    QImage image = ui_test::grab(grid);
    image.save(QString::fromStdString(::testing::TempDir() + "standard_grid_texts.png"));
    // The ink of element 18 lies in the top half of the cell with only a
    // second text, and in the lower part of the cell with both texts.
    auto first_red_row = [&](int col, int row) {
        TRect r = grid->CellRect(col, row);
        int first = -1;
        for (int y = r.Top; y < r.Bottom && first < 0; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (at(image, x, y) == ColorToRGB(clRed)) {
                    first = y - r.Top;
                    break;
                }
        return first;
    };
    int onlySecond = first_red_row(2, 3);
    int underMain = first_red_row(2, 2);
    ASSERT_GE(onlySecond, 0);
    ASSERT_GE(underMain, 0);
    EXPECT_LT(onlySecond, tables.fonts[1].height / 2 + 2);
    EXPECT_GE(underMain, tables.fonts[0].height);
    // A row with a second text is as high as both texts.
    EXPECT_EQ(grid->RowHeights(2), tables.fonts[0].height + 4 + tables.fonts[1].height + 4);
}

TEST_F(GridForm, SizingBordersOnlyInTheFixedCellsAndWiderInTouchMode)
{
    grid->SetOptions(grid->Options() | goColSizing | goRowSizing);
    grid->setAutoRowHeight(false);
    show();
    // The border between columns 1 and 2 lies at x 121; between rows 2 and 3 at y 62.
    struct Row {
        const char* what;
        bool touch;
        int x, y;
        bool onBorder;
    } rows[] = {
        {"column border in the header", false, 123, 10, true},
        {"just outside the 7-pixel zone", false, 126, 10, false},
        {"column border in a data row", false, 122, 50, false},
        {"row border in the fixed column", false, 30, 64, true},
        {"touch mode zone of 17 pixels", true, 128, 10, true},
        {"beyond the touch zone", true, 131, 10, false},
    };
    for (const Row& r : rows) {
        QD_standard_grid::touchMode = r.touch;
        EXPECT_EQ(grid->onSizingBorder(r.x, r.y), r.onBorder) << r.what;
    }
}
