// Painting of the owner-data grid: every visible cell is prepared through
// the owner, drawn in layers on the shared off-screen bitmap and copied to
// the screen in one block transfer.
#include "qd/grids/standard_grid.h"

#include "qd/drawing.h"

#include "platform/win/window.h"

#include <algorithm>

namespace {

// Index of the text element used for a cell's second text. The sizing code declares the same
// value, and the two must agree, or rows would be measured with one font and drawn with another.
constexpr int kElemSecondText = 18;

bool InSelection(const TGridRect& r, int col, int row)
{
    // All four edges belong to the selection, so a single cell has Left equal to Right and Top
    // equal to Bottom.
    return col >= r.Left && col <= r.Right && row >= r.Top && row <= r.Bottom;
}

struct SortArrowsEnd {
    ~SortArrowsEnd()
    {
        // Deleting a null pointer does nothing, so this also works when the pair was already freed
        // and reset. The pointers are cleared so that no later use finds freed bitmaps.
        delete QD_standard_grid::sortArrows.up;
        delete QD_standard_grid::sortArrows.down;
        QD_standard_grid::sortArrows = SortArrows{};
    }
};

// A 7 x 8 arrow, black on white: tip row, widening rows, then the stem.
TBitmap* MakeArrow(bool up)
{
    // Each pair is the first and last black pixel of a row: {3, 3} is the one-pixel tip, {0, 6}
    // the full width of 7 and {2, 4} the stem of 3.
    static const int spans[8][2] = {{3, 3}, {2, 4}, {1, 5}, {0, 6}, {2, 4}, {2, 4}, {2, 4}, {2, 4}};
    auto* bmp = new TBitmap(7, 8);
    TCanvas* canvas = bmp->Canvas();
    fill_canvas_rect(canvas, TRect(0, 0, 7, 8), clWhite);
    for (int row = 0; row < 8; ++row) {
        // The down arrow is the same shape mirrored: the tip, row 0, lands at y = 7.
        int y = up ? row : 7 - row;
        for (int x = spans[row][0]; x <= spans[row][1]; ++x)
            canvas->SetPixel(x, y, clBlack);
    }
    return bmp;
}

} // namespace

HDC QD_standard_grid::cellDC()
{
    // The text routines work on the raw device context, so the canvas font has to be selected into
    // it. Any SetFont must therefore come before the call to this method.
    TCanvas* canvas = drawCanvas();
    HDC dc = canvas->Handle();
    SelectObject(dc, canvas->Font()->Handle());
    return dc;
}

// Whole grid ----------------------------------------------------------------------------

void QD_standard_grid::Paint()
{
    if (!FRepaintAllowed)
        return;
    // The view is brought up to date before drawing. ValidateRect then drops the repaint requests
    // raised by that update, which would otherwise lead straight to another paint. Suspension is
    // tested after this step, so a suspended grid still gets its view updated.
    if (!FViewValid) {
        UpdateView();
        ValidateRect(Handle(), nullptr);
    }
    if (FPaintSuspended)
        return;
    customPaint();
}

void QD_standard_grid::customPaint()
{
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridAxisDrawInfo& h = info.Horz;
    const TGridAxisDrawInfo& v = info.Vert;
    // The four panes are the fixed corner, the header rows, the fixed columns and the data. The
    // header pane starts at LeftCol() and the fixed columns at TopRow(), which keeps them in line
    // with the scrolled data.
    customDrawCells(0, 0, 0, 0, h.FixedBoundary, v.FixedBoundary, gdFixed, info);
    customDrawCells(LeftCol(), 0, h.FixedBoundary, 0, h.GridBoundary, v.FixedBoundary, gdFixed, info);
    customDrawCells(0, TopRow(), 0, v.FixedBoundary, h.FixedBoundary, v.GridBoundary, gdFixed, info);
    customDrawCells(LeftCol(), TopRow(), h.FixedBoundary, v.FixedBoundary, h.GridBoundary, v.GridBoundary, 0, info);
    TColor background = Colors()->Background();
    // The space beyond the last column and row has no cells to cover it and is not erased
    // beforehand, so it is filled here. The right strip ends at the last row and the lower one
    // spans the full width, so they do not overlap.
    if (h.GridExtent > h.GridBoundary)
        fill_canvas_rect(Canvas(), TRect(h.GridBoundary, 0, h.GridExtent, v.GridBoundary), background);
    if (v.GridExtent > v.GridBoundary)
        fill_canvas_rect(Canvas(), TRect(0, v.GridBoundary, h.GridExtent, v.GridExtent), background);
}

void QD_standard_grid::customDrawCells(int firstCol, int firstRow, int startX, int startY, int stopX, int stopY,
                                       TGridDrawState drawState, const TGridDrawInfo& info)
{
    HDC screen = Canvas()->Handle();
    bool focused = Focused();
    TGridRect selection = Selection();
    int y = startY;
    for (int r = firstRow; y < stopY && r < RowCount(); ++r) {
        int bottom = y + RowHeights(r) + 1;
        int x = startX;
        for (int c = firstCol; x < stopX && c < ColCount(); ++c) {
            // A column of width 50 at x = 100 gives right = 151 for the probe and 150 for the
            // cell; with a line width of 1 the next column starts at 151. A hidden column has
            // width -1, so right equals x, the cell is skipped and the next column starts at the
            // same x.
            int right = x + ColWidths(c) + 1;
            RECT probe{x, y, right, bottom};
            // RectVisible leaves out cells outside the clip region, so their contents are not
            // requested.
            if (right > x && bottom > y && RectVisible(screen, &probe)) {
                --right;
                TGridDrawState state = drawState;
                // The current cell counts as focused only while the grid holds the keyboard focus;
                // its selected state does not depend on that.
                if (focused && c == Col() && r == Row())
                    state |= gdFocused;
                if (InSelection(selection, c, r))
                    state |= gdSelected;
                drawCell(c, r, state, TRect(x, y, right, bottom - 1));
            } else {
                --right;
            }
            x = right + info.Horz.EffectiveLineWidth;
        }
        y = bottom - 1 + info.Vert.EffectiveLineWidth;
    }
}

// One cell -----------------------------------------------------------------------------------

void QD_standard_grid::drawCell(int column, int row, TGridDrawState drawState, const TRect& rect)
{
    // The steps below all read the shared FCellData and FCellRect, so nothing may be drawn when
    // the cell could not be prepared. Each layer covers the one before it, which fixes their
    // order, and the screen sees only the finished cell.
    if (!getCellData(column, row, false, &drawState, rect))
        return;
    adjustBitmapToFitCell();
    if (FCellData.draws(gdpBackground))
        drawCellBackground();
    if (FCellData.draws(gdpText))
        drawCellText();
    drawCellFrame();
    if (FCellData.state & gcsCheckbox)
        drawCellCheckbox();
    finishCellDrawing();
    // The copy goes to the record's rectangle: a derived grid may have moved
    // it inside the screen cell (the column grid's menu button).
    BitBlt(Canvas()->Handle(), FCellData.rect.Left, FCellData.rect.Top, FCellRect.Width() + 1,
           FCellRect.Height() + 1, drawCanvas()->Handle(), 0, 0, SRCCOPY);
}

void QD_standard_grid::adjustBitmapToFitCell()
{
    // The extra pixel makes room for the grid lines, which are drawn at Right and Bottom
    // themselves. The bitmap only grows, each side on its own: a 100 x 20 bitmap becomes 100 x 40
    // for a cell that needs 60 x 40.
    int w = FCellRect.Width() + 1;
    int h = FCellRect.Height() + 1;
    if (bitmap->Width() >= w && bitmap->Height() >= h)
        return;
    bitmap->SetSize(std::max(bitmap->Width(), w), std::max(bitmap->Height(), h));
    // A new surface: put the cell's font back on it.
    FCellData.apply_font(drawCanvas());
}

void QD_standard_grid::drawCellBackground()
{
    // The default background is painted after the handler and would cover its work, so a handler
    // that paints the whole cell has to set this to false.
    bool defaultDrawing = true;
    if (OnCellDrawBackground)
        OnCellDrawBackground(this, drawCanvas(), FCellRect, FCellData, defaultDrawing);
    if (defaultDrawing)
        DrawCellBackGround(drawCanvas(), FCellRect, FCellData);
}

void QD_standard_grid::DrawCellBackGround(TCanvas* canvas, const TRect& rect, GridCellData& cell)
{
    QD_Colors* c = Colors();
    // The order of the tests is the order of precedence: a cell that is both focused and selected
    // gets the focus colours.
    if (cell.state & gcsFocused) {
        draw_split_gradient(canvas, rect, c->FocusGradientHi(), c->FocusGradientMid(), c->FocusGradientLo());
    } else if (cell.state & gcsSelected) {
        draw_split_gradient(canvas, rect, c->SelGradientHi(), c->SelGradientMid(), c->SelGradientLo());
    } else if (cell.state & gcsHighlighted) {
        // The cell's own background is mixed into the focus colours, so differently coloured cells
        // stay distinguishable in the highlighted row.
        TColor b = cell.textElem.backColor;
        draw_split_gradient(canvas, rect, static_cast<TColor>(mix_colors(c->FocusGradientHi(), b, 25)),
                            static_cast<TColor>(mix_colors(c->FocusGradientMid(), b, 25)),
                            static_cast<TColor>(mix_colors(c->FocusGradientLo(), b, 25)));
    } else if (cell.cellType >= gctHeader && cell.cellType <= gctFixed && cell.backColor == gridColorUnset) {
        // The test compares enumerators as a range, so a type added between gctHeader and gctFixed
        // would be drawn as a header too. A header with its own backColor does not come here and
        // is filled plainly below.
        RECT r = rect;
        auto top = static_cast<TColor>(FHeaderTop);
        auto bottom = static_cast<TColor>(FHeaderBottom);
        if (cell.cellType == gctFixedReversed)
            std::swap(top, bottom);
        draw_vertical_gradient(canvas->Handle(), r, top, bottom);
    } else {
        fill_canvas_rect(canvas, rect, cell.textElem.backColor);
    }
}

// Texts and the sort arrow ------------------------------------------------------------------

void QD_standard_grid::drawCellText()
{
    GridCellData& cell = FCellData;
    // Done before the return for empty texts, so a sorted column without a caption still shows its
    // arrow.
    if (cell.cellType == gctHeader && cell.col == FSortColNumber)
        drawSortArror();
    if (cell.text.empty() && cell.secondText.empty())
        return;
    // The handler may change the text rectangle. The measuring code raises the same event, which
    // keeps the measured and the drawn layout alike.
    if (OnCellTextRect)
        OnCellTextRect(this, FTextRect, cell);
    UINT format = cell.textFormat;
    if (format & DT_RIGHT)
        format |= DT_NOCLIP;
    // A header breaks its lines between words only; a word wider than the
    // column is cut at the cell's edges, never split over two lines.
    const bool whole_words = cell.cellType == gctHeader;
    // Stays 0 without a first text, so the second text then starts at the top of the rectangle
    // instead of below the first.
    int height = 0;
    if (!cell.text.empty())
        height = draw_cell_text(cellDC(), getQdFont(cell.textElem.fontIndex).avgCharWidth, cell.effective_text_color(),
                                FTextRect, cell.text, format, whole_words);
    if (!cell.secondText.empty()) {
        TRect r = FTextRect;
        r.Top += height;
        const TEXT_ELEM& second = textElem(kElemSecondText);
        const QD_FONT& font = getQdFont(second.fontIndex);
        // The first text uses the font already on the canvas; this one needs its own, set before
        // cellDC() selects it.
        drawCanvas()->SetFont(*font.font);
        draw_cell_text(cellDC(), font.avgCharWidth, second.textColor, r, cell.secondText, format, whole_words);
    }
}

void QD_standard_grid::drawSortArror()
{
    const TRect& r = FCellRect;
    // The arrow stands 6 pixels after the text, or to its left when the text is right-aligned.
    // With Left = 0, Right = 100 and a text of 40, x is 46 for left, 76 for centred and 48 for
    // right alignment.
    int tw = drawCanvas()->TextWidth(FCellData.text);
    int y = (r.Top + r.Bottom - 6) / 2;
    if (FSortColType == sctUp)
        ++y;
    int x;
    if (FCellData.textFormat & DT_CENTER)
        x = (r.Left + r.Right + tw) / 2 + 6;
    else if (FCellData.textFormat & DT_RIGHT)
        x = r.Right - tw - 12;
    else
        x = r.Left + tw + 6;
    // The limit keeps the arrow, 7 pixels wide, inside a narrow column: with Right = 50 it starts
    // no further than 42 and ends at 48.
    drawArrow(std::min(x, r.Right - 8), y);
}

void QD_standard_grid::drawArrow(int x, int y)
{
    // Both bitmaps are made together, so testing one is enough. They are shared by the grids and
    // created when an arrow is first needed.
    if (!sortArrows.up) {
        sortArrows.up = MakeArrow(true);
        sortArrows.down = MakeArrow(false);
        // Arrows made without a start of the library go with the program or
        // the library that carries them.
        static const SortArrowsEnd end;
    }
    TBitmap* arrow = FSortColType == sctUp ? sortArrows.up : sortArrows.down;
    HDC dc = drawCanvas()->Handle();
    auto data = reinterpret_cast<LPARAM>(arrow->Handle());
    // Both calls draw at the same place, the embossed disabled form first and the monochrome form
    // over it, so their order matters.
    DrawStateW(dc, nullptr, nullptr, data, 0, x, y, 7, 8, DST_BITMAP | DSS_DISABLED);
    DrawStateW(dc, nullptr, nullptr, data, 0, x, y, 7, 8, DST_BITMAP | DSS_MONO);
}

// Frame, check box and finish ------------------------------------------------------------------

void QD_standard_grid::drawCellFrame()
{
    const TRect& r = FCellRect;
    if (r.Width() == 0 || r.Height() == 0)
        return;
    const GridCellData& cell = FCellData;
    TCanvas* canvas = drawCanvas();
    bool set = cell.lineColor != gridColorUnset;
    if (cell.cellType >= gctHeader && cell.cellType <= gctFixed) {
        // FCellRect counts the line pixels at Right and Bottom as part of the cell, whereas the
        // frame takes exclusive edges, hence the added 1.
        TRect frame(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
        // A cell's own line colour replaces both the light and the dark edge, which makes the
        // frame flat.
        Frame3D(canvas, frame, set ? cell.lineColor : Colors()->HeaderBorderHi(),
                set ? cell.lineColor : Colors()->HeaderBorderLo(), 1);
        return;
    }
    TColor line = set ? cell.lineColor : Colors()->LineColor();
    if (cell.draws(gdpBottomLine))
        draw_canvas_hline(canvas, r.Left, r.Bottom, r.Right + 1, line);
    if (cell.draws(gdpRightLine))
        draw_canvas_vline(canvas, r.Right, r.Top, r.Bottom, line);
}

void QD_standard_grid::drawCellCheckbox()
{
    TCustomImageList* images = CheckboxImages.images;
    // A size of 16 is assumed without an image list, so OnDrawCheckbox still receives a centred
    // position. In a cell from 0 to 40 that is x = 12.
    int pw = images ? images->Width() : 16;
    int ph = images ? images->Height() : 16;
    const TRect& r = FCellRect;
    int x = (r.Left + r.Right - pw) / 2;
    int y = (r.Top + r.Bottom - ph) / 2;
    if (OnDrawCheckbox) {
        bool defaultDrawing = true;
        OnDrawCheckbox(this, drawCanvas(), x, y, FCellData, defaultDrawing);
        if (!defaultDrawing)
            return;
    }
    if (!images)
        return;
    int index = -1;
    // States other than 0, 1 and 2 draw nothing, and the range test below also catches an index
    // the image list does not have.
    switch (FCellData.checkState) {
    case 0: index = CheckboxImages.uncheckedIndex; break;
    case 1: index = CheckboxImages.checkedIndex; break;
    case 2: index = CheckboxImages.partlyCheckedIndex; break;
    default: return;
    }
    if (index >= 0 && index < images->Count())
        images->Draw(drawCanvas(), x, y, index, FCellData.checkEnabled);
}

void QD_standard_grid::finishCellDrawing()
{
    if (FUseChecks && FCellData.col == 0 && getChecks(FCellData.row) && FUseChecksOptions.Contains(ucDrawCheck))
        DrawCheckSymbol(FCellData.textElem, FCellRect);
    // Runs last but still on the bitmap, so what the handler draws lies over the other layers and
    // reaches the screen in the same copy.
    if (OnCellFinish)
        OnCellFinish(this, drawCanvas(), FCellRect, FCellData);
}

void QD_standard_grid::DrawCellText(TCanvas* canvas, const std::wstring& text, UINT format, const TEXT_ELEM& elem,
                                    const TRect& rect)
{
    if (text.empty())
        return;
    // Does for a given canvas what cellDC does for the drawing canvas. The font stays set on the
    // canvas afterwards.
    const QD_FONT& font = getQdFont(elem.fontIndex);
    canvas->SetFont(*font.font);
    HDC dc = canvas->Handle();
    SelectObject(dc, canvas->Font()->Handle());
    draw_cell_text(dc, font.avgCharWidth, elem.textColor, rect, text, format);
}

void QD_standard_grid::DrawCheckSymbol(const TEXT_ELEM& elem, const TRect& rect)
{
    // The mark is a character, not an image, so it follows the font and text colour of the element
    // passed in.
    DrawCellText(drawCanvas(), L"\u221A", 0, elem, rect);
}

void QD_standard_grid::DrawSumSymbol(const TEXT_ELEM& elem, const TRect& rect)
{
    DrawCellText(drawCanvas(), L"\u2211", 0, elem, rect);
}

// Invalidation and the border ----------------------------------------------------------------------

void QD_standard_grid::InvalidateCell(int column, int row)
{
    // Without a window there is nothing on the screen to invalidate.
    if (HandleAllocated())
        GridInvalidateRect(BoxRect(column, row, column, row));
}

void QD_standard_grid::InvalidateRow(int row)
{
    // The sum names the column after the last fully visible one, so a partly visible column is
    // included: LeftCol() = 2 with 5 visible columns gives 7. Starting at 0 takes in the fixed
    // columns.
    if (HandleAllocated())
        GridInvalidateRect(BoxRect(0, row, std::min(LeftCol() + VisibleColCount(), ColCount() - 1), row));
}

void QD_standard_grid::InvalidateCol(int column)
{
    if (HandleAllocated())
        GridInvalidateRect(BoxRect(column, 0, column, std::min(TopRow() + VisibleRowCount(), RowCount() - 1)));
}

void QD_standard_grid::drawGridBorder()
{
    // The border lies outside the client area, which the canvas does not reach, so the context of
    // the whole window is used. It has to be released on the way out.
    HDC dc = GetWindowDC(Handle());
    int w = Width() - 1;
    int h = Height() - 1;
    TColor lo = Colors()->BorderLo();
    draw_hline(dc, 0, 0, w, lo);
    draw_hline(dc, 0, h, w, Colors()->BorderHi());
    draw_vline(dc, 0, 0, h, lo);
    draw_vline(dc, w, 0, h, lo);
    ReleaseDC(Handle(), dc);
}
