// Sizing of the owner-data grid: row heights that follow the cell texts,
// the stretch column, the grid height that follows the rows, fitting a
// column to its contents and the grab zones of the borders.
#include "qd/grids/standard_grid.h"

#include "qd/drawing.h"

#include <algorithm>

namespace {

constexpr int kElemSecondText = 18;

} // namespace

// Recomputing sizes -------------------------------------------------------------------------

void QD_standard_grid::updateColsRowsSizes(int width)
{
    if (!FViewValid)
        return;
    // Column changes made here come back through ColWidthsChanged; with the
    // view marked not valid they do not start another round.
    FViewValid = false;
    // Column widths come first because the texts wrap at them and so decide the row heights. The
    // view has to be valid again before the rows are checked, since UpdateRowHeight measures
    // nothing while it is not.
    recalcAlignColSize(width);
    FViewValid = true;
    if (FAutoSize)
        checkAllRowsHeight();
    else
        CheckVisibleRowsHeight();
}

void QD_standard_grid::recalcAlignColSize(int width)
{
    FAlignColClipped = false;
    if (FAlignColNumber < 0 || FAlignColNumber >= ColCount())
        return;
    // A width of -1 asks for the current client width.
    if (width == -1)
        width = GridClientWidth();
    // Hidden columns cost nothing here when lines are 1 pixel wide, as their width of -1 cancels
    // the line. With a width of 400, three columns and the other two at 100 and 80, used is 183
    // and the stretch column gets 217. A minimum of 250 would win over that and set
    // FAlignColClipped.
    int used = ColCount() * GridLineWidth();
    for (int c = 0; c < ColCount(); ++c)
        if (c != FAlignColNumber)
            used += ColWidths(c);
    int w = width - used;
    if (w < FAlignColMinWidth) {
        w = FAlignColMinWidth;
        FAlignColClipped = true;
    }
    // Setting an unchanged width would only start another round of notifications.
    if (ColWidths(FAlignColNumber) != w)
        SetColWidths(FAlignColNumber, w);
}

void QD_standard_grid::ColWidthsChanged()
{
    updateColsRowsSizes(-1);
    // The nested call caused by the stretch column arrives while the view is marked not valid, so
    // the event is raised for the user's own drag and not once more for that column.
    if (FViewValid && GridState() == gsColSizing && OnColSizeChanged)
        OnColSizeChanged(this);
    TStringGrid::ColWidthsChanged();
}

void QD_standard_grid::RowHeightsChanged()
{
    // While rows are measured one by one, the base class is not told of each change; the methods
    // that measure several rows repaint the grid or set its height at the end.
    if (isMetering() || FPaintSuspended)
        return;
    TStringGrid::RowHeightsChanged();
}

void QD_standard_grid::TopLeftChanged()
{
    TStringGrid::TopLeftChanged();
    // Without FAutoSize only visible rows are measured, so rows that scroll into view get their
    // heights here.
    CheckVisibleRowsHeight();
}

void QD_standard_grid::SizeChanged(int OldColCount, int OldRowCount)
{
    TStringGrid::SizeChanged(OldColCount, OldRowCount);
    // With marks turned off only a loss of rows matters, so that stale marks do not come back with
    // later rows. Growth can wait, because setUseChecks sizes the vector again.
    if (FUseChecks || RowCount() < OldRowCount)
        markBitsResize(RowCount(), true);
    updateColsRowsSizes(-1);
}

// Row heights ----------------------------------------------------------------------------------

bool QD_standard_grid::canCheckRowsHeight()
{
    if (!FAutoRowHeight || RowCount() == 0 || !Visible())
        return false;
    // An owner that is missing or is not a control does not stand in the way of measuring.
    auto* owner = dynamic_cast<TControl*>(Owner());
    return !owner || owner->Visible();
}

void QD_standard_grid::CheckVisibleRowsHeight()
{
    if (!canCheckRowsHeight())
        return;
    // The fixed rows are measured separately because they stay on screen while TopRow() scrolls.
    for (int r = 0; r < FixedRows(); ++r)
        UpdateRowHeight(r, false);
    // Rows that shrink bring more rows into view; they are measured too.
    for (int r = TopRow(); r < RowCount() && r <= TopRow() + VisibleRowCount(); ++r)
        UpdateRowHeight(r, false);
    InvalidateGrid();
}

void QD_standard_grid::checkAllRowsHeight()
{
    // SetHeight below can come back here through WM_SIZE and updateColsRowsSizes; the flag stops
    // that recursion.
    if (FAllRowsRunning || !canCheckRowsHeight())
        return;
    FAllRowsRunning = true;
    int sum = 0;
    for (int r = 0; r < RowCount(); ++r)
        sum += UpdateRowHeight(r, false) + GridLineWidth();
    if (OnRowSizeChanged)
        OnRowSizeChanged(this);
    if (!FAutoSize)
        InvalidateGrid();
    else
        SetHeight(sum + 2 + (FAlignColClipped ? GetSystemMetrics(SM_CYHSCROLL) : 0));
    FAllRowsRunning = false;
}

int QD_standard_grid::UpdateRowHeight(int row, bool forEditor)
{
    // Until the view is valid the stored height is returned and no cell contents are requested.
    if (!FViewValid)
        return RowHeights(row);
    // A counter and not a flag, because findRowHeight raises it again inside this call.
    ++FMetering;
    // The default height is the lower limit, and hidden columns, with width -1, do not count. The
    // handler below is asked after these limits are applied, so it can also set a smaller height.
    int h = DefaultRowHeight();
    for (int c = 0; c < ColCount(); ++c)
        if (ColWidths(c) != -1)
            h = std::max(h, findRowHeight(c, row, forEditor && c == Col()));
    if (touchMode)
        h = std::max(h, DefaultRowHeight() + 2 * touchModeMargin);
    if (OnDrawCellSetRowHeight)
        OnDrawCellSetRowHeight(this, AdjustRowNumber(row), h);
    // A height of -1 marks a hidden row, which must not reappear just because it was measured.
    if (RowHeights(row) != h && RowHeights(row) != -1)
        SetRowHeights(row, h);
    --FMetering;
    return h;
}

int QD_standard_grid::findRowHeight(int column, int row, bool forEditor)
{
    ++FMetering;
    int h = 0;
    // The height of 1 is a placeholder, since the height is what is being looked for. The width
    // matters: a column of 80 with a 1-pixel line gives 80, the width used when drawing.
    TRect rect(0, 0, ColWidths(column) + GridLineWidth() - 1, 1);
    if (getCellData(column, row, forEditor, nullptr, rect)) {
        // Has to run before the measuring, because calculateCellHeight wraps the text at the width
        // of FTextRect.
        if (OnCellTextRect)
            OnCellTextRect(this, FTextRect, FCellData);
        if (FCellData.draws(gdpText)) {
            if (!FCellData.text.empty())
                h = calculateCellHeight(FCellData.text, FCellData.textElem.fontIndex);
            // The heights add up because the second text is drawn below the first.
            if (!FCellData.secondText.empty())
                h += calculateCellHeight(FCellData.secondText, textElem(kElemSecondText).fontIndex);
        }
    }
    --FMetering;
    return h;
}

int QD_standard_grid::calculateCellHeight(const std::wstring& text, int fontIndex)
{
    const QD_FONT& f = getQdFont(fontIndex);
    if (text.empty())
        return f.height + extra_cell_height();
    RECT r{0, 0, FTextRect.Width(), 20};
    // Measured as drawn: a header keeps its words whole.
    const bool whole_words = FCellData.cellType == gctHeader;
    // DT_CALCRECT measures without drawing, so the colour passed here has no effect.
    int d = draw_cell_text(cellDC(), f.avgCharWidth, clBlack, r, text,
                           FCellData.textFormat | DT_CALCRECT | (whole_words ? 0 : DT_EDITCONTROL), whole_words);
    // The integer division asks whether at least one full line was measured: with a font height of
    // 16, a result of 15 gives 0 and falls back to one line plus the extra space, while 32 is
    // returned as it is. Testing the font height first avoids a division by zero.
    if (f.height <= 0 || d / f.height < 1)
        return f.height + extra_cell_height();
    return d;
}

void QD_standard_grid::SetDefaultRowHeight()
{
    // The sample has a tall letter and one with a descender, and the width of 1000 leaves room for
    // it on one line.
    int h = CalcCellHeight(gctNormal, 1000, L"Mg", 0);
    if (h != DefaultRowHeight())
        TGridModel::SetDefaultRowHeight(h);
}

int QD_standard_grid::CalcCellHeight(GRID_CELL_TYPE cellType, int width, const std::wstring& text, UINT format)
{
    return CalcCellHeight(GetQdFont(cellType), width, text, format);
}

int QD_standard_grid::CalcCellHeight(const QD_FONT& font, int width, const std::wstring& text, UINT format)
{
    drawCanvas()->SetFont(*font.font);
    UINT f = format | DT_CALCRECT | DT_EDITCONTROL;
    // Word breaking is taken out along with setting the single-line flag, so a list of one-line
    // rows measures one line whatever the width.
    if (FOneLineList)
        f = (f & ~DT_WORDBREAK) | DT_SINGLELINE;
    RECT r{0, 0, width, 20};
    return draw_cell_text(cellDC(), font.avgCharWidth, clBlack, r, text, f);
}

// Widths -------------------------------------------------------------------------------------------

namespace {

int TextWidthOn(HDC dc, const std::wstring& text, UINT format)
{
    // The huge rectangle keeps the text from wrapping, so its natural width is measured.
    RECT r{0, 0, INT_MAX, INT_MAX};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT | DT_EDITCONTROL);
    return r.right - r.left;
}

} // namespace

int QD_standard_grid::CalcCellWidth(GRID_CELL_TYPE cellType, const std::wstring& text, bool with10, bool withAverage)
{
    return CalcCellWidth(GetQdFont(cellType), text, with10, withAverage);
}

int QD_standard_grid::CalcCellWidth(const QD_FONT& font, const std::wstring& text, bool with10, bool withAverage)
{
    drawCanvas()->SetFont(*font.font);
    int w = TextWidthOn(cellDC(), text, 0);
    // The two additions are independent: a text of 60 with an average character width of 7 gives
    // 77 when both are asked for.
    if (with10)
        w += 10;
    if (withAverage)
        w += font.avgCharWidth;
    return w;
}

int QD_standard_grid::calculateCellWidth(const std::wstring& text, int fontIndex)
{
    return TextWidthOn(cellDC(), text, FCellData.textFormat) + getQdFont(fontIndex).avgCharWidth;
}

int QD_standard_grid::GetCellTextWidth(int column, int row)
{
    ++FMetering;
    int w = 0;
    if (getCellData(column, row, false, nullptr, TRect(0, 0, INT_MAX, INT_MAX))) {
        if (OnCellTextRect)
            OnCellTextRect(this, FTextRect, FCellData);
        // A spanning cell is not limited to its own column, so its text must not widen that
        // column.
        if (FCellData.draws(gdpText) && !(FCellData.state & gcsSpanning)) {
            if (!FCellData.text.empty())
                w = calculateCellWidth(FCellData.text, FCellData.textElem.fontIndex);
            // The two texts stand one above the other, so the wider one counts, whereas their
            // heights are added.
            if (!FCellData.secondText.empty())
                w = std::max(w, calculateCellWidth(FCellData.secondText, textElem(kElemSecondText).fontIndex));
        }
    }
    --FMetering;
    // The left edge of the text rectangle is the inset before the text and is part of the width
    // needed.
    return w + FTextRect.Left;
}

int QD_standard_grid::getCellsMaxWidth(int column, int limit)
{
    // A limit of 0 means all rows; otherwise only the first rows up to the limit are measured,
    // which saves requesting every cell of a long grid.
    int rows = limit != 0 ? std::min(RowCount(), limit) : RowCount();
    int w = minColumnWidth;
    for (int r = 0; r < rows; ++r)
        w = std::max(w, GetCellTextWidth(column, r));
    return w + GridLineWidth();
}

int QD_standard_grid::getNearestVisibleColumn(int column) const
{
    // Walks left over hidden columns. If no visible column is found, the result is one below
    // FixedCols(), so callers have to test for that, as adjustColumnSize does.
    while (column >= FixedCols() && ColWidths(column) == -1)
        --column;
    return column;
}

void QD_standard_grid::adjustColumnSize(int column, int limit)
{
    int c = getNearestVisibleColumn(column);
    // The stretch column is left out because its width follows from the space the others leave.
    if (c != FAlignColNumber && c >= FixedCols())
        setColWidths(c, getCellsMaxWidth(c, limit));
}

void QD_standard_grid::setColWidths(int column, int width)
{
    if (width < -1)
        width = -1;
    // For the stretch column the given width becomes the new minimum. recalcAlignColSize uses
    // SetColWidths, with a capital S, so stretching does not alter that minimum.
    if (column == FAlignColNumber)
        FAlignColMinWidth = width;
    SetColWidths(column, width);
}

int QD_standard_grid::get_some_cols_width(int from, int to) const
{
    int sum = 0;
    // The end column is not included, so equal bounds give 0.
    for (int c = from; c < to; ++c)
        sum += ColWidths(c) + GridLineWidth();
    return sum;
}

int QD_standard_grid::get_some_rows_height(int from, int to) const
{
    int sum = 0;
    for (int r = from; r < to; ++r)
        sum += RowHeights(r) + GridLineWidth();
    return sum;
}

// Double-click and the sizing borders ---------------------------------------------------------------

void QD_standard_grid::DblClick()
{
    // The stand-in raises the double-click from the press, whose point the
    // grid keeps as its last hit point.
    int c = -1, r = -1;
    getCellFromCursor(c, r);
    if (c < 0 || r < 0)
        return;
    if (r >= FixedRows()) {
        // Set before the base call; MouseDown and MouseUp read it to treat the rest of the
        // double-click differently from a plain click.
        FAfterDblClick = true;
        TStringGrid::DblClick();
        return;
    }
    if (!FViewValid)
        return;
    int x = FLastHit.x;
    TRect cell = CellRect(c, r);
    // Within 3 pixels of the right edge the column itself is fitted, near the left edge the one
    // before it. In a header cell from 100 to 180, x = 177 fits column c and x = 103 fits c - 1,
    // or the nearest visible column to its left.
    if (FDblClickAdjustColumnSize && cell.Right - x < 4) {
        adjustColumnSize(c, INT_MAX);
    } else if (FDblClickAdjustColumnSize && x - cell.Left < 4) {
        adjustColumnSize(c - 1, INT_MAX);
    } else if (OnDblClickHead && !onSizingBorder(FLastHit.x, FLastHit.y)) {
        OnDblClickHead(this, c, r);
    }
}

bool QD_standard_grid::onSizingBorder(int x, int y)
{
    TGridDrawInfo info;
    TGridState state = gsNormal;
    int index = -1, pos = 0, ofs = 0;
    // Only the state is of interest here; the other results are discarded.
    CalcSizingState(x, y, state, index, pos, ofs, info);
    return state != gsNormal;
}

void QD_standard_grid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                       TGridDrawInfo& FixedInfo)
{
    // Set before the early return, so callers get a defined state even when sizing is switched
    // off.
    State = gsNormal;
    Index = -1;
    if (!(Options() & (goColSizing | goRowSizing)))
        return;
    CalcDrawInfo(FixedInfo);
    // Touch mode widens the grab zone, since a finger is less exact than a mouse pointer.
    int zone = touchMode ? 17 : 7;
    // Columns are sized in the header band and rows in the band of fixed columns. The two areas
    // cannot overlap, as one needs Y above the fixed boundary and the other below it.
    if ((Options() & goColSizing) && X > FixedInfo.Horz.FixedBoundary && Y < FixedInfo.Vert.FixedBoundary)
        CalcAxisState(FixedInfo.Horz, X, zone, gsColSizing, State, Index, SizingPos, SizingOfs);
    else if ((Options() & goRowSizing) && Y > FixedInfo.Vert.FixedBoundary && X < FixedInfo.Horz.FixedBoundary)
        CalcAxisState(FixedInfo.Vert, Y, zone, gsRowSizing, State, Index, SizingPos, SizingOfs);
}
