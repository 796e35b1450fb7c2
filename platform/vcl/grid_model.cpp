/*
 * Keeps the state of a scrollable grid with fixed leading rows and columns, and turns sizes,
 * mouse, key and scroll input into changes of that state. Geometry is not cached: CalcDrawInfo
 * derives it afresh from the extents, the options, the client size and FTopLeft, and hit tests,
 * rectangles and scroll limits build on that. Input mostly ends in FocusCell or MoveTopLeft, which
 * update the current cell, the anchor and the scroll position and then call hooks such as
 * GridInvalidate and TopLeftChanged. Mouse drags run as a small state machine in FGridState, from
 * GridMouseDown through GridMouseMove to GridMouseUp. After a change of counts, extents or client
 * size, UpdateScrollState must run so that FTopLeft stays within its limits.
 */
#include "platform/vcl/grid_model.h"

#include "platform/win/keyboard.h"

#include <algorithm>
#include <utility>

namespace {

// Space a cell takes on its axis with its grid line; a hidden cell takes none.
int Occupied(int extent, int lineWidth) { return extent < 0 ? 0 : extent + lineWidth; }

// Lays out one axis: the fixed cells from 0, then the cells from firstCell on until the client
// extent is used up. The result keeps a pointer to extents, so it must not outlive that vector.
void CalcAxis(TGridAxisDrawInfo& axis, int gridExtent, int lineWidth, int fixedCount, int firstCell,
              const std::vector<int>& extents)
{
    axis.EffectiveLineWidth = lineWidth;
    axis.GridExtent = gridExtent;
    axis.FixedCellCount = fixedCount;
    axis.FirstGridCell = firstCell;
    axis.GridCellCount = static_cast<int>(extents.size());
    axis.Extents = &extents;
    int fixedBoundary = 0;
    for (int i = 0; i < fixedCount; ++i)
        fixedBoundary += Occupied(extents[static_cast<std::size_t>(i)], lineWidth);
    axis.FixedBoundary = fixedBoundary;
    axis.GridBoundary = fixedBoundary;
    axis.FullVisBoundary = fixedBoundary;
    // Starting at firstCell means that the visible count is at least 1, even when that cell does
    // not fit.
    axis.LastFullVisibleCell = firstCell;
    for (int i = firstCell; i < axis.GridCellCount; ++i) {
        int extent = extents[static_cast<std::size_t>(i)];
        // A hidden cell takes no room and does not become the last fully visible cell.
        if (extent < 0)
            continue;
        axis.GridBoundary += extent + lineWidth;
        // A cell counts as fully visible when it fits without its trailing line. With 64-pixel
        // cells, line width 1, one fixed cell and an extent of 320, the boundaries are 130, 195,
        // 260 and 325. Since 325 exceeds 321, cell 3 is the last full one and GridBoundary is cut
        // to 320.
        if (axis.GridBoundary > gridExtent + lineWidth) {
            axis.GridBoundary = gridExtent;
            break;
        }
        axis.LastFullVisibleCell = i;
        axis.FullVisBoundary = axis.GridBoundary;
    }
}

// The cell of an axis at a position; -1 outside the cells.
int CalcCoord(const TGridAxisDrawInfo& axis, int pos)
{
    if (pos < 0)
        return -1;
    int lw = axis.EffectiveLineWidth;
    if (pos < axis.FixedBoundary) {
        int start = 0;
        for (int i = 0; i < axis.FixedCellCount; ++i) {
            int end = start + Occupied(axis.GetExtent(i), lw);
            // The trailing grid line belongs to the cell before it. Hidden cells have end equal to
            // start and are never hit.
            if (end > start && pos < end)
                return i;
            start = end;
        }
        return -1;
    }
    // Rejects the empty area behind the last cell.
    if (pos >= axis.GridBoundary)
        return -1;
    int start = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        int end = start + Occupied(axis.GetExtent(i), lw);
        if (end > start && pos < end)
            return i;
        start = end;
        if (start >= axis.GridExtent)
            break;
    }
    return -1;
}

// Visible span [lo, hi) of the cells first..last of an axis; false when none shows.
bool AxisSpan(const TGridAxisDrawInfo& axis, int first, int last, int& lo, int& hi)
{
    // The two ends may come in either order and beyond the axis; they are sorted and cut to
    // existing cells first.
    if (first > last)
        std::swap(first, last);
    first = std::max(first, 0);
    last = std::min(last, axis.GridCellCount - 1);
    bool any = false;
    auto take = [&](int start, int extent) {
        // Works with the bare extent, so the span leaves out the line after its last cell. Cells
        // that start beyond the client add nothing, and cells that cross its edge are cut there.
        if (extent <= 0 || start >= axis.GridExtent)
            return;
        int end = std::min(start + extent, axis.GridExtent);
        lo = any ? std::min(lo, start) : start;
        hi = any ? std::max(hi, end) : end;
        any = true;
    };
    int lw = axis.EffectiveLineWidth;
    int pos = 0;
    for (int i = 0; i < axis.FixedCellCount && i <= last; ++i) {
        if (i >= first)
            take(pos, axis.GetExtent(i));
        pos += Occupied(axis.GetExtent(i), lw);
    }
    // Scrolled cells restart at the fixed boundary. Cells between the fixed ones and FirstGridCell
    // are scrolled out of view and are not visited, so they add nothing to the span.
    pos = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i <= last && pos < axis.GridExtent; ++i) {
        if (i >= first)
            take(pos, axis.GetExtent(i));
        pos += Occupied(axis.GetExtent(i), lw);
    }
    return any;
}

void MoveAdjust(int& pos, int from, int to) { pos = MovedIndex(pos, from, to); }

// Here to is the index the element has afterwards. Moving 0 to 2 in A B C D first leaves B C D and
// then gives B C A D.
template <typename T> void MoveElement(std::vector<T>& v, int from, int to)
{
    T item = v[static_cast<std::size_t>(from)];
    v.erase(v.begin() + from);
    v.insert(v.begin() + to, item);
}

} // namespace

// Tells where index pos ends up when the element at from moves to to. For a move from 1 to 3,
// index 1 becomes 3, 2 becomes 1, 3 becomes 2, and the rest stay. For 3 to 1, index 1 becomes 2
// and 2 becomes 3.
int MovedIndex(int pos, int from, int to)
{
    if (pos == from)
        return to;
    if (from < to && pos > from && pos <= to)
        return pos - 1;
    if (from > to && pos >= to && pos < from)
        return pos + 1;
    return pos;
}

// Starts with five columns of 64 pixels and five rows of 24.
TGridModel::TGridModel() : FColWidths(5, 64), FRowHeights(5, 24) {}

// Fixed columns pass this test too; it only guards the index range of the extents.
void TGridModel::CheckCol(int value) const
{
    if (value < 0 || value >= ColCount())
        throw EInvalidGridOperation(L"Grid index out of range");
}

void TGridModel::CheckRow(int value) const
{
    if (value < 0 || value >= RowCount())
        throw EInvalidGridOperation(L"Grid index out of range");
}

// A larger client may show more cells than the current position allows for, so the scroll position
// is brought back into range here.
void TGridModel::SetGridClientSize(int width, int height)
{
    FClientWidth = width;
    FClientHeight = height;
    UpdateScrollState();
}

void TGridModel::SetColCount(int value)
{
    value = std::max(value, 1);
    if (value == ColCount())
        return;
    int oldCols = ColCount();
    int oldRows = RowCount();
    // At least one scrolling column must remain: with 2 fixed columns, a count of 2 leaves 1
    // fixed. This has to happen before the clamping in AdjustAfterCountChange, whose lower bounds
    // must not exceed the upper ones.
    if (value <= FFixedCols)
        FFixedCols = value - 1;
    FColWidths.resize(static_cast<std::size_t>(value), FDefaultColWidth);
    AdjustAfterCountChange(oldCols, oldRows);
}

void TGridModel::SetRowCount(int value)
{
    value = std::max(value, 1);
    if (value == RowCount())
        return;
    int oldCols = ColCount();
    int oldRows = RowCount();
    if (value <= FFixedRows)
        FFixedRows = value - 1;
    FRowHeights.resize(static_cast<std::size_t>(value), FDefaultRowHeight);
    AdjustAfterCountChange(oldCols, oldRows);
}

// Shared end of SetColCount and SetRowCount. It pulls the current cell, the anchor and the scroll
// position back onto scrolling cells before SizeChanged, so that hook sees valid indices along
// with the old counts.
void TGridModel::AdjustAfterCountChange(int oldCols, int oldRows)
{
    auto clamp = [](TGridCoord& c, int minX, int minY, int maxX, int maxY) {
        c.X = std::clamp(c.X, minX, maxX);
        c.Y = std::clamp(c.Y, minY, maxY);
    };
    clamp(FCurrent, FFixedCols, FFixedRows, ColCount() - 1, RowCount() - 1);
    clamp(FAnchor, FFixedCols, FFixedRows, ColCount() - 1, RowCount() - 1);
    // This limit does not depend on FTopLeft, so it can be computed while FTopLeft still points
    // past the new count.
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    clamp(FTopLeft, FFixedCols, FFixedRows, maxTopLeft.X, maxTopLeft.Y);
    SizeChanged(oldCols, oldRows);
    GridInvalidate();
    UpdateScrollState();
}

void TGridModel::SetFixedCols(int value)
{
    if (value == FFixedCols)
        return;
    if (value < 0)
        throw EInvalidGridOperation(L"Grid index out of range");
    // Equality is refused as well, which keeps at least one column that can scroll and hold the
    // current cell.
    if (value >= ColCount())
        throw EInvalidGridOperation(L"Fixed column count must be less than column count");
    FFixedCols = value;
    // Both axes are reset: the vertical scroll position and the selection are lost too, and
    // SelectCell is not asked.
    FTopLeft = {FFixedCols, FFixedRows};
    FCurrent = FTopLeft;
    FAnchor = FCurrent;
    GridInvalidate();
    UpdateScrollState();
}

void TGridModel::SetFixedRows(int value)
{
    if (value == FFixedRows)
        return;
    if (value < 0)
        throw EInvalidGridOperation(L"Grid index out of range");
    if (value >= RowCount())
        throw EInvalidGridOperation(L"Fixed row count must be less than row count");
    FFixedRows = value;
    FTopLeft = {FFixedCols, FFixedRows};
    FCurrent = FTopLeft;
    FAnchor = FCurrent;
    GridInvalidate();
    UpdateScrollState();
}

int TGridModel::ColWidths(int index) const
{
    CheckCol(index);
    return FColWidths[static_cast<std::size_t>(index)];
}

void TGridModel::SetColWidths(int index, int value)
{
    CheckCol(index);
    // Anything below zero is stored as -1, which hides the column together with its line. A width
    // of 0 still takes the room of the line.
    value = std::max(value, -1);
    int& width = FColWidths[static_cast<std::size_t>(index)];
    if (width == value)
        return;
    width = value;
    GridInvalidate();
    // Runs before ColWidthsChanged so that the hook finds the scroll position already adjusted to
    // the new width.
    UpdateScrollState();
    ColWidthsChanged();
}

int TGridModel::RowHeights(int index) const
{
    CheckRow(index);
    return FRowHeights[static_cast<std::size_t>(index)];
}

void TGridModel::SetRowHeights(int index, int value)
{
    CheckRow(index);
    value = std::max(value, -1);
    int& height = FRowHeights[static_cast<std::size_t>(index)];
    if (height == value)
        return;
    height = value;
    GridInvalidate();
    UpdateScrollState();
    RowHeightsChanged();
}

// Overwrites the width of each existing column, hidden ones included, and is used later for
// columns added by SetColCount. It runs in full even when the value equals the old default, which
// resets columns sized one by one.
void TGridModel::SetDefaultColWidth(int value)
{
    FDefaultColWidth = value;
    std::fill(FColWidths.begin(), FColWidths.end(), value);
    GridInvalidate();
    UpdateScrollState();
    ColWidthsChanged();
}

void TGridModel::SetDefaultRowHeight(int value)
{
    FDefaultRowHeight = value;
    std::fill(FRowHeights.begin(), FRowHeights.end(), value);
    GridInvalidate();
    UpdateScrollState();
    RowHeightsChanged();
}

void TGridModel::SetGridLineWidth(int value)
{
    value = std::max(value, 0);
    if (value == FGridLineWidth)
        return;
    FGridLineWidth = value;
    GridInvalidate();
    UpdateScrollState();
}

// Either option reserves line space for the fixed and the scrolling cells alike, so positions
// along the axis need only one line width.
int TGridModel::VertLineWidth() const { return (FOptions & (goFixedVertLine | goVertLine)) ? FGridLineWidth : 0; }

int TGridModel::HorzLineWidth() const { return (FOptions & (goFixedHorzLine | goHorzLine)) ? FGridLineWidth : 0; }

// Full width of the columns, whatever the scroll position or client size.
int TGridModel::GridWidth() const
{
    int sum = 0;
    for (int w : FColWidths)
        sum += Occupied(w, VertLineWidth());
    return sum;
}

int TGridModel::GridHeight() const
{
    int sum = 0;
    for (int h : FRowHeights)
        sum += Occupied(h, HorzLineWidth());
    return sum;
}

void TGridModel::SetOptions(TGridOptions value)
{
    // Selecting whole rows rules out a permanent editor. The bit is removed before the comparison,
    // so asking for both again counts as no change.
    if (value & goRowSelect)
        value &= ~static_cast<unsigned>(goAlwaysShowEditor);
    if (value == FOptions)
        return;
    bool rowSelectOn = (value & goRowSelect) && !(FOptions & goRowSelect);
    FOptions = value;
    // On switching to row selection, the current cell moves to the first scrolling column and any
    // range shrinks to the current row.
    if (rowSelectOn) {
        FCurrent.X = FFixedCols;
        FAnchor = FCurrent;
    }
    // FOptions must be stored by now, because ShowEditor decides through CanEditShow, which reads
    // it.
    if ((FOptions & goAlwaysShowEditor) && !FEditorMode)
        ShowEditor();
    GridInvalidate();
    UpdateScrollState();
}

void TGridModel::SetCol(int value)
{
    if (value != Col())
        FocusCell(value, Row(), true);
}

void TGridModel::SetRow(int value)
{
    if (value != Row())
        FocusCell(Col(), value, true);
}

// Normalises the anchor and the current cell into a rectangle, whichever of them comes first. In
// row mode it spans all scrolling columns.
TGridRect TGridModel::Selection() const
{
    TGridRect r;
    r.Top = std::min(FAnchor.Y, FCurrent.Y);
    r.Bottom = std::max(FAnchor.Y, FCurrent.Y);
    if (FOptions & goRowSelect) {
        r.Left = FFixedCols;
        r.Right = ColCount() - 1;
    } else {
        r.Left = std::min(FAnchor.X, FCurrent.X);
        r.Right = std::max(FAnchor.X, FCurrent.X);
    }
    return r;
}

// The current cell goes to the top left corner and the anchor to the opposite one: Left 3 and
// Right 1 put the current column at 1 and the anchor at 3. MoveAnchor must come second because
// MoveCurrent also resets the anchor. Without goRangeSelect it does nothing, and the top left cell
// alone is selected.
void TGridModel::SetSelection(const TGridRect& value)
{
    int left = std::min(value.Left, value.Right);
    int top = std::min(value.Top, value.Bottom);
    MoveCurrent(left, top, true, true);
    MoveAnchor({std::max(value.Left, value.Right), std::max(value.Top, value.Bottom)});
}

int TGridModel::ClampedLeft(int value) const
{
    return std::clamp(value, FFixedCols, std::max(FFixedCols, CalcMaxTopLeft().X));
}

int TGridModel::ClampedTop(int value) const
{
    return std::clamp(value, FFixedRows, std::max(FFixedRows, CalcMaxTopLeft().Y));
}

void TGridModel::SetLeftCol(int value) { MoveTopLeft(value, TopRow()); }

void TGridModel::SetTopRow(int value) { MoveTopLeft(LeftCol(), value); }

// Common path for scrolling. Callers may pass positions out of range, since both are clamped
// before the comparison; a request beyond the end while already there triggers no hook.
void TGridModel::MoveTopLeft(int ALeft, int ATop)
{
    ALeft = ClampedLeft(ALeft);
    ATop = ClampedTop(ATop);
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y)
        return;
    FTopLeft = {ALeft, ATop};
    GridInvalidate();
    UpdateScrollState();
    TopLeftChanged();
}

// Counts from the first scrolling cell to the last full one, hidden cells in between included.
int TGridModel::VisibleColCount() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Horz.LastFullVisibleCell - info.Horz.FirstGridCell + 1;
}

int TGridModel::VisibleRowCount() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Vert.LastFullVisibleCell - info.Vert.FirstGridCell + 1;
}

void TGridModel::CalcDrawInfo(TGridDrawInfo& info) const
{
    CalcDrawInfoXY(info, GridClientWidth(), GridClientHeight());
}

void TGridModel::CalcDrawInfoXY(TGridDrawInfo& info, int useWidth, int useHeight) const
{
    CalcAxis(info.Horz, useWidth, VertLineWidth(), FFixedCols, FTopLeft.X, FColWidths);
    CalcAxis(info.Vert, useHeight, HorzLineWidth(), FFixedRows, FTopLeft.Y, FRowHeights);
}

// Finds the furthest useful scroll position on each axis by walking back from the last cell while
// the cells still fit. With ten 64-pixel columns, one of them fixed, line width 1 and a client of
// 320, 255 pixels remain. Cells 9, 8 and 7 take 195, a fourth would make 260, over the limit of
// 256, so the result is 7.
TGridCoord TGridModel::CalcMaxTopLeft() const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    auto axisMax = [](const TGridAxisDrawInfo& axis) {
        int lw = axis.EffectiveLineWidth;
        int avail = axis.GridExtent - axis.FixedBoundary;
        int result = axis.GridCellCount - 1;
        int sum = Occupied(axis.GetExtent(result), lw);
        while (result - 1 >= axis.FixedCellCount) {
            int occ = Occupied(axis.GetExtent(result - 1), lw);
            if (sum + occ > avail + lw)
                break;
            sum += occ;
            --result;
        }
        // Never below the fixed count, so the result can serve as the upper bound of a clamp.
        return std::max(result, axis.FixedCellCount);
    };
    return {axisMax(info.Horz), axisMax(info.Vert)};
}

// Visible part of a block of cells in client coordinates, or an empty rectangle when one of the
// axes shows none of it.
TRect TGridModel::BoxRect(int ALeft, int ATop, int ARight, int ABottom) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int left = 0, right = 0, top = 0, bottom = 0;
    if (AxisSpan(info.Horz, ALeft, ARight, left, right) && AxisSpan(info.Vert, ATop, ABottom, top, bottom))
        return TRect(left, top, right, bottom);
    return TRect();
}

TRect TGridModel::CellRect(int ACol, int ARow) const { return BoxRect(ACol, ARow, ACol, ARow); }

TGridCoord TGridModel::MouseCoord(int X, int Y) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridCoord c{CalcCoord(info.Horz, X), CalcCoord(info.Vert, Y)};
    // A miss on one axis makes both coordinates -1, so callers can test X alone.
    if (c.X < 0 || c.Y < 0)
        return {-1, -1};
    return c;
}

void TGridModel::MouseToCell(int X, int Y, int& ACol, int& ARow) const
{
    TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

// Leading edge of a cell in client coordinates. A cell scrolled out before FirstGridCell yields
// the fixed boundary.
int TGridModel::CellStart(const TGridAxisDrawInfo& axis, int index) const
{
    int lw = axis.EffectiveLineWidth;
    int pos = 0;
    if (index < axis.FixedCellCount) {
        for (int i = 0; i < index; ++i)
            pos += Occupied(axis.GetExtent(i), lw);
        return pos;
    }
    pos = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < index; ++i)
        pos += Occupied(axis.GetExtent(i), lw);
    return pos;
}

// Full change of the current cell: the move, then the editor, then GridClick, so the click hook
// sees the new position. Indices out of range throw in MoveCurrent.
void TGridModel::FocusCell(int ACol, int ARow, bool MoveAnchor)
{
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    GridClick();
}

void TGridModel::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show)
{
    CheckCol(ACol);
    CheckRow(ARow);
    // SelectCell can refuse the move; the current cell, the anchor and the scroll position then
    // stay as they are.
    if (!SelectCell(ACol, ARow))
        return;
    FCurrent = {ACol, ARow};
    if (!(FOptions & goAlwaysShowEditor))
        HideEditor();
    // Without range selection the anchor follows in any case, which keeps the selection to one
    // cell or row.
    if (MoveAnchor || !(FOptions & goRangeSelect))
        FAnchor = FCurrent;
    // Row mode pins the column. As this precedes ClampInView, changing rows also scrolls back to
    // the first scrolling column.
    if (FOptions & goRowSelect) {
        FCurrent.X = FFixedCols;
        FAnchor.X = FFixedCols;
    }
    if (Show)
        ClampInView(FCurrent);
    GridInvalidate();
}

// Moves the far corner of the selection only. Unlike MoveCurrent, it clamps bad indices instead of
// throwing.
void TGridModel::MoveAnchor(const TGridCoord& NewAnchor)
{
    if (!(FOptions & goRangeSelect))
        return;
    FAnchor = {std::clamp(NewAnchor.X, FFixedCols, ColCount() - 1),
               std::clamp(NewAnchor.Y, FFixedRows, RowCount() - 1)};
    if (FOptions & goRowSelect)
        FAnchor.X = FFixedCols;
    GridInvalidate();
}

// Scrolls as little as needed to show a cell. Fixed and fully visible cells change nothing, and a
// cell before the view becomes the first one.
void TGridModel::ClampInView(const TGridCoord& coord)
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    auto axisFirst = [](const TGridAxisDrawInfo& axis, int index) {
        if (index < axis.FixedCellCount)
            return axis.FirstGridCell;
        if (index < axis.FirstGridCell)
            return index;
        if (index <= axis.LastFullVisibleCell)
            return axis.FirstGridCell;
        int lw = axis.EffectiveLineWidth;
        int avail = axis.GridExtent - axis.FixedBoundary;
        // A cell past the view becomes the last full one. With ten 64-pixel columns, one fixed,
        // line width 1 and a client of 320, going to cell 6 counts cells 6, 5 and 4 as 195. A
        // fourth would make 260, over 256, so the view starts at 4.
        int first = index;
        int sum = Occupied(axis.GetExtent(index), lw);
        while (first - 1 >= axis.FixedCellCount) {
            int occ = Occupied(axis.GetExtent(first - 1), lw);
            if (sum + occ > avail + lw)
                break;
            sum += occ;
            --first;
        }
        return first;
    };
    MoveTopLeft(axisFirst(info.Horz, coord.X), axisFirst(info.Vert, coord.Y));
}

bool TGridModel::CanEditShow()
{
    // One comparison checks that goEditing is set and goRowSelect is clear.
    return (FOptions & (goRowSelect | goEditing)) == goEditing && FEditorMode;
}

void TGridModel::SetEditorMode(bool value)
{
    if (value)
        ShowEditor();
    else
        HideEditor();
}

void TGridModel::UpdateEdit() { GridUpdateEditor(CanEditShow()); }

// The mode is set even if the options forbid editing; the hook then receives false, and the mode
// stays on for later UpdateEdit calls.
void TGridModel::ShowEditor()
{
    FEditorMode = true;
    UpdateEdit();
}

void TGridModel::HideEditor()
{
    if (!FEditorMode)
        return;
    FEditorMode = false;
    GridUpdateEditor(false);
}

// Positions count from the first scrolling cell. Page is chosen so that the largest thumb
// position, Max - Page + 1, equals the largest scroll offset. With 10 columns, 1 fixed and a
// maximum first cell of 7, Max is 8, Page is 3, and the thumb reaches 6, which is cell 7.
TGridScrollRange TGridModel::ScrollRange(int bar) const
{
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    int count = bar == SB_HORZ ? ColCount() : RowCount();
    int fixed = bar == SB_HORZ ? FFixedCols : FFixedRows;
    int maxFirst = bar == SB_HORZ ? maxTopLeft.X : maxTopLeft.Y;
    int first = bar == SB_HORZ ? FTopLeft.X : FTopLeft.Y;
    TGridScrollRange r;
    r.Max = std::max(count - 1 - fixed, 0);
    r.Page = r.Max + 1 - (maxFirst - fixed);
    r.Pos = first - fixed;
    r.Visible = maxFirst > fixed;
    return r;
}

void TGridModel::Scroll(int bar, int code, int pos)
{
    bool horz = bar == SB_HORZ;
    int fixed = horz ? FFixedCols : FFixedRows;
    int first = horz ? FTopLeft.X : FTopLeft.Y;
    // A page keeps one cell of the previous view, but moves by at least one cell.
    int page = std::max(1, (horz ? VisibleColCount() : VisibleRowCount()) - 1);
    TGridCoord maxTopLeft = CalcMaxTopLeft();
    int target = first;
    // Targets may leave the valid range, since MoveTopLeft clamps them. Thumb positions are
    // relative to the first scrolling cell, as in ScrollRange, hence the added fixed count.
    switch (code) {
    case SB_LINEUP: target = first - 1; break;
    case SB_LINEDOWN: target = first + 1; break;
    case SB_PAGEUP: target = first - page; break;
    case SB_PAGEDOWN: target = first + page; break;
    case SB_THUMBPOSITION: target = fixed + pos; break;
    case SB_THUMBTRACK:
        // Without this option the drag is ignored and the grid moves when SB_THUMBPOSITION
        // arrives.
        if (!(FOptions & goThumbTracking))
            return;
        target = fixed + pos;
        break;
    case SB_TOP: target = fixed; break;
    case SB_BOTTOM: target = horz ? maxTopLeft.X : maxTopLeft.Y; break;
    default: return;
    }
    if (horz)
        MoveTopLeft(target, FTopLeft.Y);
    else
        MoveTopLeft(FTopLeft.X, target);
}

// Both paths report the scroll bars once. FTopLeft is set directly because MoveTopLeft itself
// calls this method.
void TGridModel::UpdateScrollState()
{
    // The scrolled position may exceed what a larger client or smaller
    // extents allow; keep it within the range.
    TGridCoord clamped{ClampedLeft(FTopLeft.X), ClampedTop(FTopLeft.Y)};
    if (!(clamped == FTopLeft)) {
        FTopLeft = clamped;
        GridInvalidate();
        GridScrollBarsChanged();
        TopLeftChanged();
        return;
    }
    GridScrollBarsChanged();
}

// Looks for a grid line near pos and reports the cell that ends there. The catch zone is centred
// on the line: with zone 7 and line width 1, back is 3, so a line at 129 catches 126 to 132.
bool TGridModel::CalcAxisState(const TGridAxisDrawInfo& axis, int pos, int zone, TGridState newState, TGridState& state,
                               int& index, int& sizingPos, int& sizingOfs) const
{
    int lw = axis.EffectiveLineWidth;
    int range = lw;
    int back = 0;
    if (range < zone) {
        range = zone;
        back = (range - lw) / 2;
    }
    int line = axis.FixedBoundary;
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        int extent = axis.GetExtent(i);
        if (extent < 0)
            continue;
        line += extent;
        if (line > axis.GridBoundary)
            break;
        if (pos >= line - back && pos < line - back + range) {
            state = newState;
            sizingPos = line;
            // The distance from mouse to line is kept, so the line does not jump to the pointer
            // when the drag starts.
            sizingOfs = line - pos;
            index = i;
            return true;
        }
        line += lw;
    }
    // A last cell that is cut off has no visible line of its own, so the client edge serves as its
    // handle.
    if (axis.GridBoundary == axis.GridExtent && pos >= axis.GridExtent - back && pos <= axis.GridExtent) {
        state = newState;
        sizingPos = axis.GridExtent;
        sizingOfs = axis.GridExtent - pos;
        index = axis.LastFullVisibleCell + 1;
        return true;
    }
    return false;
}

void TGridModel::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                 TGridDrawInfo& FixedInfo)
{
    State = gsNormal;
    Index = -1;
    if (!(FOptions & (goColSizing | goRowSizing)))
        return;
    CalcDrawInfo(FixedInfo);
    // Columns are sized from within the fixed rows and right of the fixed columns, rows the other
    // way round. With no fixed rows the boundary is 0, and no column can be grabbed inside the
    // client.
    if ((FOptions & goColSizing) && X > FixedInfo.Horz.FixedBoundary && Y < FixedInfo.Vert.FixedBoundary)
        CalcAxisState(FixedInfo.Horz, X, 7, gsColSizing, State, Index, SizingPos, SizingOfs);
    else if ((FOptions & goRowSizing) && Y > FixedInfo.Vert.FixedBoundary && X < FixedInfo.Horz.FixedBoundary)
        CalcAxisState(FixedInfo.Vert, Y, 7, gsRowSizing, State, Index, SizingPos, SizingOfs);
}

// Pure hit test with local variables; it leaves FGridState and the sizing fields untouched.
bool TGridModel::Sizing(int X, int Y)
{
    TGridDrawInfo info;
    TGridState state = gsNormal;
    int index = -1, pos = 0, ofs = 0;
    CalcSizingState(X, Y, state, index, pos, ofs, info);
    return state != gsNormal;
}

void TGridModel::GridMouseDown(GridButton button, unsigned shift, int X, int Y)
{
    GridFocus();
    if (button != GridButton::Left)
        return;
    // A double click is reported and ends here, so it neither selects nor starts a drag.
    if (shift & gssDouble) {
        GridDblClick();
        return;
    }
    TGridDrawInfo info;
    TGridState state = gsNormal;
    int index = -1;
    int pos = 0;
    int ofs = 0;
    // Tested before the cell, because the catch zone around a line overlaps the cells on both
    // sides.
    CalcSizingState(X, Y, state, index, pos, ofs, info);
    if (state != gsNormal) {
        FGridState = state;
        FSizingIndex = index;
        FSizingPos = pos;
        FSizingOfs = ofs;
        return;
    }
    TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < 0)
        return;
    TPoint pt(X, Y);
    // A press on a column title may start a move if BeginColumnDrag agrees. If it refuses, the
    // press is still used up and selects nothing.
    if ((FOptions & goColMoving) && cell.Y < FFixedRows && cell.X >= FFixedCols) {
        FMoveIndex = cell.X;
        FMovePos = cell.X;
        if (BeginColumnDrag(FMoveIndex, FMovePos, pt)) {
            FGridState = gsColMoving;
            GridInvalidate();
        }
        return;
    }
    if ((FOptions & goRowMoving) && cell.X < FFixedCols && cell.Y >= FFixedRows) {
        FMoveIndex = cell.Y;
        FMovePos = cell.Y;
        if (BeginRowDrag(FMoveIndex, FMovePos, pt)) {
            FGridState = gsRowMoving;
            GridInvalidate();
        }
        return;
    }
    if (cell.X < FFixedCols || cell.Y < FFixedRows)
        return;
    // With Shift the anchor stays where it is, so the range grows from there to the clicked cell.
    bool extend = (shift & gssShift) && (FOptions & goRangeSelect);
    FocusCell(cell.X, cell.Y, !extend);
    FGridState = gsSelecting;
}

// Starts a row move from code, without goRowMoving or BeginRowDrag being consulted. It proceeds
// and ends through the same mouse methods as a move begun with a press.
void TGridModel::BeginRowMove(int row, int y)
{
    FMoveIndex = row;
    FMovePos = row;
    FGridState = gsRowMoving;
    GridInvalidate();
}

// The position is first pulled between the fixed boundary and the end of the visible cells, so
// dragging outside picks the nearest visible cell. If no scrolling cell is found, the previous
// target stays.
int TGridModel::MoveTargetAt(TGridState state, int X, int Y) const
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (state == gsColMoving) {
        int c = CalcCoord(info.Horz, std::clamp(X, info.Horz.FixedBoundary, std::max(0, info.Horz.GridBoundary - 1)));
        return c < FFixedCols ? FMovePos : c;
    }
    int r = CalcCoord(info.Vert, std::clamp(Y, info.Vert.FixedBoundary, std::max(0, info.Vert.GridBoundary - 1)));
    return r < FFixedRows ? FMovePos : r;
}

void TGridModel::GridMouseMove(unsigned shift, int X, int Y)
{
    switch (FGridState) {
    case gsColSizing:
    case gsRowSizing: {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        const TGridAxisDrawInfo& axis = FGridState == gsColSizing ? info.Horz : info.Vert;
        int start = CellStart(axis, FSizingIndex);
        // Only the line position follows the mouse; the extent itself changes on release. The line
        // cannot pass the start of its cell.
        FSizingPos = std::max((FGridState == gsColSizing ? X : Y) + FSizingOfs, start);
        GridInvalidate();
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        int target = MoveTargetAt(FGridState, X, Y);
        if (target != FMovePos) {
            FMovePos = target;
            GridInvalidate();
        }
        break;
    }
    case gsSelecting: {
        TGridCoord cell = MouseCoord(X, Y);
        // Also covers positions outside the cells, whose coordinates are -1.
        if (cell.X < FFixedCols || cell.Y < FFixedRows)
            break;
        if (cell == FCurrent)
            break;
        // Calls MoveCurrent and not FocusCell, so GridClick does not fire for each cell crossed.
        // With range selection the anchor stays and the range follows the mouse.
        MoveCurrent(cell.X, cell.Y, !(FOptions & goRangeSelect), true);
        break;
    }
    default: break;
    }
}

void TGridModel::GridMouseUp(GridButton button, unsigned shift, int X, int Y)
{
    TGridState state = FGridState;
    // Reset before any hook runs, so a hook that calls back finds the drag finished.
    FGridState = gsNormal;
    switch (state) {
    case gsColSizing:
    case gsRowSizing: {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        bool cols = state == gsColSizing;
        const TGridAxisDrawInfo& axis = cols ? info.Horz : info.Vert;
        int count = cols ? ColCount() : RowCount();
        // The column or row may have been removed during the drag, and CellStart would then read
        // past the extents.
        if (FSizingIndex < 0 || FSizingIndex >= count)
            break;
        int start = CellStart(axis, FSizingIndex);
        int pos = std::max((cols ? X : Y) + FSizingOfs, start);
        // At least 1, so a drag cannot hide a cell. A column starting at 130, released at 180 with
        // an offset of 2, becomes 52 wide.
        int size = std::max(pos - start, 1);
        if (cols)
            SetColWidths(FSizingIndex, size);
        else
            SetRowHeights(FSizingIndex, size);
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        FMovePos = MoveTargetAt(state, X, Y);
        TPoint pt(X, Y);
        int from = FMoveIndex;
        int to = FMovePos;
        bool cols = state == gsColMoving;
        // The end hook is asked even when the target equals the source; the move itself is then
        // skipped.
        bool allowed = cols ? EndColumnDrag(from, to, pt) : EndRowDrag(from, to, pt);
        if (allowed && from != to) {
            if (cols)
                MoveColumn(from, to);
            else
                MoveRow(from, to);
        }
        // Also needed for refused or empty moves, which do not reach the repaint request in
        // MoveColumn or MoveRow.
        GridInvalidate();
        break;
    }
    default: break;
    }
    FMoveIndex = -1;
    FMovePos = -1;
}

// ToIndex is the column's final index. The width travels with the column, and the current cell and
// anchor are remapped to stay on the columns they were on. All of this is done before ColumnMoved
// is called.
void TGridModel::MoveColumn(int FromIndex, int ToIndex)
{
    CheckCol(FromIndex);
    CheckCol(ToIndex);
    if (FromIndex == ToIndex)
        return;
    MoveElement(FColWidths, FromIndex, ToIndex);
    MoveAdjust(FCurrent.X, FromIndex, ToIndex);
    MoveAdjust(FAnchor.X, FromIndex, ToIndex);
    GridInvalidate();
    ColumnMoved(FromIndex, ToIndex);
    ColWidthsChanged();
}

void TGridModel::MoveRow(int FromIndex, int ToIndex)
{
    CheckRow(FromIndex);
    CheckRow(ToIndex);
    if (FromIndex == ToIndex)
        return;
    MoveElement(FRowHeights, FromIndex, ToIndex);
    MoveAdjust(FCurrent.Y, FromIndex, ToIndex);
    MoveAdjust(FAnchor.Y, FromIndex, ToIndex);
    GridInvalidate();
    RowMoved(FromIndex, ToIndex);
    RowHeightsChanged();
}

void TGridModel::GridKeyDown(WORD& key, unsigned shift)
{
    if (key == VK_F2) {
        SetEditorMode(true);
        return;
    }
    // Keys only adjust these two copies. They are clamped and applied together at the end, so the
    // cases need no range checks.
    TGridCoord target = FCurrent;
    TGridCoord topLeft = FTopLeft;
    bool ctrl = shift & gssCtrl;
    bool rowSelect = FOptions & goRowSelect;
    int page = std::max(1, VisibleRowCount() - 1);
    switch (key) {
    case VK_UP: --target.Y; break;
    case VK_DOWN: ++target.Y; break;
    case VK_LEFT:
        // In row mode the current column is pinned, so Left and Right scroll the view instead.
        if (rowSelect)
            --topLeft.X;
        else
            --target.X;
        break;
    case VK_RIGHT:
        if (rowSelect)
            ++topLeft.X;
        else
            ++target.X;
        break;
    case VK_PRIOR:
        // The view moves by the same amount as the current cell, which keeps the cell at its place
        // on screen except near the ends.
        target.Y -= page;
        topLeft.Y -= page;
        break;
    case VK_NEXT:
        target.Y += page;
        topLeft.Y += page;
        break;
    case VK_HOME:
        if (ctrl || rowSelect)
            target.Y = FFixedRows;
        target.X = FFixedCols;
        break;
    case VK_END:
        if (ctrl || rowSelect)
            target.Y = RowCount() - 1;
        target.X = ColCount() - 1;
        break;
    case VK_TAB:
        if (!(FOptions & goTabs) || (shift & gssAlt))
            return;
        // Tab wraps through the scrolling cells row by row. With 5 columns and rows and one fixed
        // of each, Tab from column 4, row 4 goes to column 1, row 1, and Shift+Tab goes back.
        if (shift & gssShift) {
            if (--target.X < FFixedCols) {
                target.X = ColCount() - 1;
                if (--target.Y < FFixedRows)
                    target.Y = RowCount() - 1;
            }
        } else if (++target.X >= ColCount()) {
            target.X = FFixedCols;
            if (++target.Y >= RowCount())
                target.Y = FFixedRows;
        }
        break;
    default: return;
    }
    target.X = std::clamp(target.X, FFixedCols, ColCount() - 1);
    target.Y = std::clamp(target.Y, FFixedRows, RowCount() - 1);
    if (!(topLeft == FTopLeft))
        MoveTopLeft(topLeft.X, topLeft.Y);
    if (target == FCurrent)
        return;
    // With Tab, Shift means backwards, so it must not extend the selection.
    bool extend = (shift & gssShift) && (FOptions & goRangeSelect) && key != VK_TAB;
    FocusCell(target.X, target.Y, !extend);
}

void TGridModel::GridKeyPress(wchar_t& key)
{
    // Enter toggles the editor and is consumed by clearing key. With a permanent editor it is left
    // for others to handle.
    if (key == L'\r' && !(FOptions & goAlwaysShowEditor)) {
        if (FEditorMode)
            HideEditor();
        else
            ShowEditor();
        key = 0;
    }
}

// Moves the current row rather than just the view, and the anchor goes with it. Positive notches
// go up: 2 notches at row 3 lead to row 1.
void TGridModel::GridMouseWheel(int notches)
{
    if (notches == 0)
        return;
    int target = std::clamp(Row() - notches, FFixedRows, RowCount() - 1);
    if (target != Row())
        FocusCell(Col(), target, true);
}

