/*
 * Prepares grid cells on demand in the single record FCellData, which holds no more than the cell
 * asked for last. A request resets the record with initCellDrawing, lets the owner fill it through
 * OnCellData in invokeCellDataEvent, and, when the cell is to be drawn, resolves colours and font
 * onto the canvas of a bitmap shared by all grids. OnCellData is called only while FViewValid is
 * set, so DontUpdateView and UpdateView bracket periods when the owner's data cannot be read. The
 * rest moves the selection, keeps it in view and reports it to accessibility clients.
 */
#include "qd/grids/standard_grid.h"

#include "platform/win/accessibility.h"

#include "platform/vcl/clipbrd.h"
#include "platform/vcl/published.h"
#include "platform/win/window.h"

#include <algorithm>

// The constructor copies this pointer and the next into the grid, so changing the defaults later
// does not reach grids that already exist.
QD_FONT* QD_standard_grid::DefaultFontTable = nullptr;
TEXT_ELEM* QD_standard_grid::DefaultTextElemTable = nullptr;
bool QD_standard_grid::touchMode = false;
bool QD_standard_grid::useWinScrolling = false;
TBitmap* QD_standard_grid::bitmap = nullptr;
SortArrows QD_standard_grid::sortArrows;
GridCheckboxImages QD_standard_grid::CheckboxImages;
int QD_standard_grid::referenceCount = 0;
bool QD_standard_grid::FAllRowsRunning = false;

namespace {

// Text element of each cell type; types past the table use element 9.
constexpr int kTextElemOfType[] = {9, 1, 9, 9, 17, 15, 14, 5, 2, 11, 19};

constexpr int kElemHeader = 1;
constexpr int kElemFocused = 3;
constexpr int kElemSelected = 4;
constexpr int kElemReadOnly = 8;
constexpr int kElemSecondText = 18;

} // namespace

// Cell record -------------------------------------------------------------------

void GridCellData::init_for_cell(QD_standard_grid* owner, int column, int dataRow, TGridDrawState draw,
                                 const TRect& cell)
{
    col = column;
    colId = column;
    row = dataRow;
    grid = owner;
    rect = cell;
    drawState = draw;
    drawParts = gdpAll;
    item = nullptr;
    forEditor = false;
    text.clear();
    secondText.clear();
    textColor = gridColorUnset;
    backColor = gridColorUnset;
    lineColor = gridColorUnset;
    fontSize = 0;
    checkState = 0;
    checkEnabled = true;
    checkButton = gcbOther;
    // The order matters: getGridDrawState sets gdSelected and gdFocused together for the current
    // cell, so focus is tested before selection. With row selection in a focused grid, a cell that
    // is merely selected counts as focused too, which gives the whole row one look.
    if (draw & gdFixed)
        state = gcsFixed;
    else if (draw & gdFocused)
        state = gcsSelected | gcsFocused;
    else if (draw & gdSelected)
        state = ((owner->Options() & goRowSelect) && owner->Focused()) ? gcsSelected | gcsFocused : gcsSelected;
    else
        state = 0;
    // Only fixed cells of row 0 become headers; fixed cells further down stay gctNormal and get
    // their header colours from gcsFixed.
    cellType = (dataRow == 0 && (draw & gdFixed)) ? gctHeader : gctNormal;
    textFormat = DT_WORDBREAK;
    if (owner->isHighlightedCell(column, dataRow))
        state |= gcsHighlighted;
}

void GridCellData::set_whole_row_text(const std::wstring& value)
{
    // The text spans all columns, fixed ones included, each with its grid line: three columns of
    // 50 with a line width of 1 give a right edge of 153.
    int right = 0;
    if (grid)
        for (int c = 0; c < grid->ColCount(); ++c)
            right += grid->ColWidths(c) + grid->GridLineWidth();
    rect.Left = 0;
    rect.Right = right;
    cellType = gctWholeRow;
    // Assigned rather than added, so selection, focus and highlight bits set earlier are dropped
    // for such a row.
    state = gcsReadOnly | gcsSpanning;
    text = value;
    secondText.clear();
    textFormat |= DT_CENTER;
}

void GridCellData::invoke_custom_editor()
{
    if (grid)
        grid->InvokeCustomEditor(*this);
}

void GridCellData::resolve_colors()
{
    // Later steps override earlier ones: cell type, read-only, fixed, selected, focused, link, and
    // last the colours the owner set. A focused cell that is also read-only therefore shows the
    // focused colours.
    textElem = grid->textElem(QD_standard_grid::getTextElemIndex(cellType));
    if (state & gcsReadOnly) {
        const TEXT_ELEM& ro = grid->textElem(kElemReadOnly);
        textElem.backColor = ro.backColor;
        if (cellType == gctNormal)
            textElem.textColor = ro.textColor;
    }
    // Copies only the two colours, so the font index stays the one of the cell type whatever the
    // state.
    auto take = [this](int index) {
        const TEXT_ELEM& e = grid->textElem(index);
        textElem.textColor = e.textColor;
        textElem.backColor = e.backColor;
    };
    if (state & gcsFixed)
        take(kElemHeader);
    if (state & gcsSelected)
        take(kElemSelected);
    if (state & gcsFocused)
        take(kElemFocused);
    if (state & (gcsLink | gcsMailLink))
        textElem.textColor = clBlue;
    if (textColor != gridColorUnset)
        textElem.textColor = textColor;
    if (backColor != gridColorUnset)
        textElem.backColor = backColor;
}

void GridCellData::apply_font(TCanvas* canvas) const
{
    // Works on a copy, because the font in the table is shared by other cells. The state bits can
    // add styles to the table's font but not remove any, and a font size of 0 keeps the table's
    // size.
    TFont font(*grid->getQdFont(textElem.fontIndex).font);
    TFontStyles style = font.Style();
    if (state & gcsBold)
        style << fsBold;
    if (state & gcsItalic)
        style << fsItalic;
    if (state & gcsStrikeOut)
        style << fsStrikeOut;
    if (state & (gcsLink | gcsMailLink))
        style << fsUnderline;
    font.SetStyle(style);
    if (fontSize != 0)
        font.SetSize(fontSize);
    canvas->SetFont(font);
}

TColor GridCellData::effective_text_color() const
{
    // The error colour beats every other text colour, even one the owner set, because it is chosen
    // after resolve_colors has done its work.
    return (state & gcsError) ? grid->Colors()->ErrorColor() : textElem.textColor;
}

// Construction ---------------------------------------------------------------------

QD_standard_grid::QD_standard_grid(TComponent* owner) : TStringGrid(owner)
{
    SetDefaultDrawing(false);
    SetBorderStyle(bsNone);
    SetBorderWidth(1);
    FFontTable = DefaultFontTable;
    FTextElemTable = DefaultTextElemTable;
    FColors = new QD_Colors();
    FColors->OnChange = [this](TObject*) { onChangeColors(); };
    FColors->get_gradient_colors(FHeaderTop, FHeaderBottom);
    // The first grid creates the drawing bitmap and the destructor of the last one deletes it, so
    // drawCanvas may be used only while a grid exists.
    if (referenceCount == 0)
        bitmap = new TBitmap();
    ++referenceCount;
}

QD_standard_grid::~QD_standard_grid()
{
    delete FColors;
    FColors = nullptr;
    if (--referenceCount == 0) {
        delete bitmap;
        bitmap = nullptr;
    }
}

namespace {
int moduleStarts = 0;
} // namespace

void Qd_standard_grid_init()
{
    if (moduleStarts++ > 0)
        return;
    QD_standard_grid::CheckboxImages = GridCheckboxImages{};
}

void Qd_standard_grid_fini()
{
    // A stop without a start is ignored. After two starts, the first stop only lowers the counter
    // to 1 and the second frees the arrows; the record is then emptied so that no freed pointer
    // remains.
    if (moduleStarts == 0 || --moduleStarts > 0)
        return;
    delete QD_standard_grid::sortArrows.up;
    delete QD_standard_grid::sortArrows.down;
    QD_standard_grid::sortArrows = SortArrows{};
}

// Properties -------------------------------------------------------------------------

void QD_standard_grid::SetAlignColNumber(int value)
{
    FAlignColNumber = value;
    recalcAlignColSize(-1);
}

void QD_standard_grid::setAutoRowHeight(bool value)
{
    if (value == FAutoRowHeight)
        return;
    FAutoRowHeight = value;
    InvalidateGrid();
}

void QD_standard_grid::setAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    if (value)
        updateColsRowsSizes(-1);
}

void QD_standard_grid::setColors(QD_Colors* colors)
{
    // The colours are copied into the grid's own object, and the caller keeps the one passed in.
    // The handler is detached meanwhile, so changes signalled during the copy do not run it; one
    // call afterwards covers them all.
    FColors->OnChange = nullptr;
    FColors->Assign(colors);
    FColors->OnChange = [this](TObject*) { onChangeColors(); };
    onChangeColors();
}

void QD_standard_grid::onChangeColors()
{
    // The header gradient is cached in two fields, so it must be fetched again before the repaint
    // that uses it.
    FColors->get_gradient_colors(FHeaderTop, FHeaderBottom);
    InvalidateGrid();
}

void QD_standard_grid::SetGridPopupMenu(TPopupMenu* menu)
{
    FPopupMenu = menu;
    SetPopupMenu(menu);
}

void QD_standard_grid::SetShowBorder(bool value)
{
    if (value == FShowBorder)
        return;
    FShowBorder = value;
    SetBorderWidth(value ? 1 : 0);
    UpdateFrame();
}

const TClassInfo* QD_standard_grid::ClassInfo() const
{
    using G = QD_standard_grid;
    // Built once, on the first call, and shared by all grids, which is why it names accessors of
    // the class and holds no grid's values.
    static const TClassInfo info = TClassInfo::Of<G>("QD_standard_grid", TComponent::ClassInfo(), [](auto& p) {
        p.Integer("AlignColNumber", &G::AlignColNumber, &G::SetAlignColNumber).Default(-1);
        p.Integer("AlignColMinWidth", &G::AlignColMinWidth, &G::SetAlignColMinWidth).Default(0);
        p.Boolean("AlwaysSelectCell", &G::AlwaysSelectCell, &G::SetAlwaysSelectCell).Default(false);
        p.Boolean("ArrowsChangeRow", &G::ArrowsChangeRow, &G::SetArrowsChangeRow).Default(true);
        p.Boolean("AutoRowHeight", &G::AutoRowHeight, &G::setAutoRowHeight).Default(true);
        p.Boolean("AutoSize", &G::GridAutoSize, &G::setAutoSize).Default(false);
        p.Boolean("BlockFirstRow", &G::BlockFirstRow, &G::SetBlockFirstRow).Default(false);
        p.Boolean("DblClickAdjustColumnSize", &G::DblClickAdjustColumnSize, &G::SetDblClickAdjustColumnSize)
            .Default(false);
        p.Boolean("HighlightCurrentRow", &G::HighlightCurrentRow, &G::SetHighlightCurrentRow).Default(false);
        p.Boolean("OneLineList", &G::OneLineList, &G::SetOneLineList).Default(false);
        p.Boolean("ShowBorder", &G::ShowBorder, &G::SetShowBorder).Default(true);
        p.Integer("SortColNumber", &G::SortColNumber, &G::SetSortColNumber).Default(-1);
        p.Enumeration("SortColType", &G::SortColType, &G::SetSortColType, {"sctUp", "sctDown", "sctCount"})
            .Default(sctDown);
        p.Boolean("UseChecks", &G::UseChecks, &G::setUseChecks).Default(true);
        p.Set("UseChecksOptions", &G::useChecksBits, &G::setUseChecksBits, {"ucDrawCheck", "ucDrawSelected"})
            .Default(255);
    });
    return &info;
}

// Painting guard ---------------------------------------------------------------------

void QD_standard_grid::DontUpdateView() { FViewValid = false; }

void QD_standard_grid::UpdateView()
{
    // The flag must be raised before the sizes are updated: while it is down OnCellData is
    // skipped, and cells prepared for measuring would have empty text.
    FViewValid = true;
    updateColsRowsSizes(-1);
}

void QD_standard_grid::DenyRepaint() { FRepaintAllowed = false; }

void QD_standard_grid::AllowRepaint()
{
    // A plain flag and not a counter: one call ends any number of DenyRepaint calls.
    FRepaintAllowed = true;
    InvalidateGrid();
}

void QD_standard_grid::setValidData(bool value)
{
    // Unlike UpdateView, this repaints without updating column and row sizes.
    FViewValid = value;
    if (value && Visible())
        InvalidateGrid();
}

void QD_standard_grid::UpdateFrame()
{
    if (HandleAllocated())
        Invalidate();
}

// Cell data --------------------------------------------------------------------------

bool QD_standard_grid::initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect)
{
    // The base version accepts every cell. An override that returns false makes getCellData fail,
    // GetCellState return 0 and GetCellText return an empty string, without the owner being asked.
    FCellData.init_for_cell(this, column, row, drawState, rect);
    return true;
}

void QD_standard_grid::invokeCellDataEvent()
{
    GridCellData& cell = FCellData;
    // Marked rows are shown as selected before the owner is called, so OnCellData sees this state
    // and can still change it.
    if (FUseChecks && cell.col >= FixedCols() && getChecks(cell.row) && FUseChecksOptions.Contains(ucDrawSelected))
        cell.state |= gcsSelected;
    if (OnCellData && FViewValid)
        OnCellData(this, cell);
    // Applied after the owner's event, so one-line mode wins over any word wrapping the owner
    // asked for; rows in the fixed area keep theirs.
    if (FOneLineList && cell.row >= FixedRows()) {
        cell.textFormat |= DT_SINGLELINE | DT_END_ELLIPSIS;
        cell.textFormat &= ~DT_WORDBREAK;
    }
    // Drawing happens off screen, so the cell moves to the origin: a cell from (100, 40) to (180,
    // 60) becomes (0, 0) to (80, 20).
    FCellRect = TRect(0, 0, cell.rect.Width(), cell.rect.Height());
    FTextRect = FCellRect;
    if (cell.state & gcsCheckbox) {
        cell.set_read_only();
        // An enabled check box loses gcsReadOnly even if the owner set it, and so does not take
        // the read-only colours.
        if (cell.checkEnabled)
            cell.state &= ~gcsReadOnly;
    }
}

bool QD_standard_grid::getCellData(int column, int displayRow, bool forEditor, const TGridDrawState* drawState,
                                   const TRect& rect)
{
    // A null drawState means that the caller is not painting, and the state is worked out from the
    // current cell and the focus.
    TGridDrawState state = drawState ? *drawState : getGridDrawState(column, displayRow);
    if (!initCellDrawing(column, AdjustRowNumber(displayRow), state, rect))
        return false;
    FCellData.forEditor = forEditor;
    invokeCellDataEvent();
    // Has to follow the owner's event, which may set colours, font size and state bits that the
    // resolution reads.
    updateFontsAndColors();
    return true;
}

std::uint32_t QD_standard_grid::GetCellState(int column, int displayRow)
{
    TRect rect(0, 0, ColWidths(column), RowHeights(displayRow));
    if (!initCellDrawing(column, AdjustRowNumber(displayRow), getGridDrawState(column, displayRow), rect))
        return 0;
    invokeCellDataEvent();
    return FCellData.state;
}

std::wstring QD_standard_grid::GetCellText(int column, int displayRow)
{
    // No real cell size is needed for reading text, so the rectangle is as large as possible. The
    // call still overwrites FCellData, so whoever holds a reference from cellData() finds another
    // cell there afterwards.
    TRect rect(0, 0, INT_MAX, INT_MAX);
    if (!initCellDrawing(column, AdjustRowNumber(displayRow), getGridDrawState(column, displayRow), rect))
        return {};
    invokeCellDataEvent();
    return FCellData.text;
}

void QD_standard_grid::updateFontsAndColors()
{
    FCellData.resolve_colors();
    FCellData.apply_font(drawCanvas());
}

TGridDrawState QD_standard_grid::getGridDrawState(int column, int row)
{
    // Fixed cells report gdFixed alone, even when the current column and row match.
    if (column < FixedCols() || row < FixedRows())
        return gdFixed;
    TGridDrawState state = 0;
    if (column == Col() && row == Row()) {
        state |= gdSelected;
        if (Focused())
            state |= gdFocused;
    }
    return state;
}

int QD_standard_grid::AdjustRowNumber(int row) const
{
    // With the first row frozen, the top display row shows the first data row however far the grid
    // is scrolled: with one fixed row and TopRow() at 20, display row 20 gives 1 and row 21 stays
    // 21.
    if (FBlockFirstRow && row == TopRow())
        return FixedRows();
    return row;
}

bool QD_standard_grid::isHighlightedCell(int column, int row) const
{
    return FHighlightCurrentRow && row == Row() && column >= FixedCols();
}

int QD_standard_grid::getTextElemIndex(GRID_CELL_TYPE cellType)
{
    // Type 4, for example, maps to element 17, while type 11 lies past the table and gets 9.
    if (cellType < std::size(kTextElemOfType))
        return kTextElemOfType[cellType];
    return 9;
}

QD_FONT& QD_standard_grid::GetQdFont(GRID_CELL_TYPE cellType) const
{
    return getQdFont(textElem(getTextElemIndex(cellType)).fontIndex);
}

QD_FONT& QD_standard_grid::getQdFont(int index) const { return FFontTable[index]; }

TFont* QD_standard_grid::getGrayedFont() const { return getQdFont(textElem(kElemSecondText).fontIndex).font; }

void QD_standard_grid::InvokeCustomEditor(const GridCellData& cell)
{
    // The cell is copied because the posted message is handled later, when FCellData may already
    // describe another cell. A second request made before then replaces the first.
    FEditorCell.row = cell.row;
    FEditorCell.col = cell.col;
    FEditorCell.colId = cell.colId;
    FEditorCell.text = cell.text;
    FEditorCell.item = cell.item;
    PostMessageW(Handle(), MessageCustomEditor, 0, 0);
}

// Rows and cells -----------------------------------------------------------------------

void QD_standard_grid::setRow(int row)
{
    // std::clamp needs at least one row below the fixed ones. With one fixed row and 10 rows, 0
    // becomes 1 and 25 becomes 9.
    SetRow(std::clamp(row, FixedRows(), RowCount() - 1));
}

void QD_standard_grid::SelectRow(int row)
{
    setRow(row);
    // A scrolled grid with a frozen first row shows the first data row in the top position, so a
    // selection there would be hidden; it moves one row down unless it is on the last row.
    if (FBlockFirstRow && Row() == TopRow() && TopRow() > FixedRows() && Row() + 1 < RowCount())
        setRow(Row() + 1);
    FRowBeforeClick = row;
    int visible = VisibleRowCount();
    // Scrolls down far enough to leave one row below the selection: with 10 visible rows and row
    // 15 selected, the top becomes 7 and rows 7 to 16 show.
    if (Row() >= TopRow() + visible)
        SetTopRow(std::max(FixedRows(), Row() - visible + 2));
    notifyWinEvents(Col(), Row());
}

bool QD_standard_grid::IsCurrentRowVisible() const
{
    return TopRow() <= Row() && Row() < TopRow() + VisibleRowCount();
}

void QD_standard_grid::SetCurrentRowVisible(bool centre)
{
    // Row sizes must be current before the visible rows are counted. This also marks the view as
    // valid.
    UpdateView();
    int visible = VisibleRowCount();
    if (visible + FixedRows() == RowCount())
        centre = false;
    // The largest allowed distance from the top row. With 10 visible rows, row 20 and top row 1,
    // centring gives 5 and a top of 15; otherwise 9 and a top of 11, which puts the row last.
    int n = centre ? visible / 2 : visible - 1;
    if (Row() - TopRow() > n)
        SetTopRow(Row() - n);
    // A row above the view comes back with up to four rows of context over it, stopping at the
    // first row that scrolls.
    if (Row() < TopRow())
        SetTopRow(std::max(FixedRows(), Row() - 4));
}

void QD_standard_grid::GetCellFromCursor(int& column, int& row)
{
    // Uses the pointer's position now, whereas getCellFromCursor, which differs only in the case
    // of its first letter, uses the stored point FLastHit.
    POINT p{};
    GetCursorPos(&p);
    TPoint local = ScreenToClient(TPoint(p.x, p.y));
    MouseToCell(local.x, local.y, column, row);
}

void QD_standard_grid::getCellFromCursor(int& column, int& row) const
{
    MouseToCell(FLastHit.x, FLastHit.y, column, row);
}

bool QD_standard_grid::getHasVerticalScroll() const
{
    return (ScrollBars() == ssBoth || ScrollBars() == ssVertical) && ScrollRange(SB_VERT).Visible;
}

void QD_standard_grid::CopyActiveCellToClipboard() { CopyCellToClipboard(Col(), Row()); }

void QD_standard_grid::CopyCellToClipboard(int column, int row) { Clipboard()->SetAsText(GetCellText(column, row)); }

void QD_standard_grid::notifyWinEvents(int column, int row)
{
    if (FNotifySuppressed || !HandleAllocated())
        return;
    // Row 3, column 2 gives id 3003. The focus event reuses this id and is sent only when the grid
    // has the focus.
    const LONG id = accessibleChildId(column, row);
    NotifyWinEvent(EVENT_OBJECT_SELECTION, Handle(), OBJID_CLIENT, id);
    if (Focused())
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, id);
}
