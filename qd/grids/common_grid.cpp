/*
 * Keeps one set of default fonts and one hint window in statics that the first grid creates and
 * the last one frees. A left click on a header cell picks the sort column or flips its direction,
 * stores the sorting grid in statics for the compare callback, and ends in ForceRedraw, which
 * recounts the rows. Mouse moves show a cell's text in the hint window when it does not fit. Row
 * objects are found by row number and attached to the cell being drawn or selected.
 */
#include "qd/grids/common_grid.h"

#include "platform/vcl/forms.h"

#include <string>

// Hint window ---------------------------------------------------------------------------------

QD_HintWindow::QD_HintWindow(TComponent* owner) : THintWindow(owner) { SetColor(clWhite); }

// The window style loses its border because Paint draws the frame itself.
void QD_HintWindow::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    params.Style &= ~static_cast<DWORD>(WS_BORDER);
}

// The text is stored before the base call, since showing the window may paint it and Paint reads
// FText.
void QD_HintWindow::ActivateHint(const TRect& Rect, const std::wstring& AHint)
{
    FText = AHint;
    THintWindow::ActivateHint(Rect, AHint);
}

void QD_HintWindow::Paint()
{
    if (OnPaintHint) {
        OnPaintHint(this);
        return;
    }
    TRect r = ClientRect();
    Canvas()->Rectangle(r);
    std::wstring text = FText;
    if (FMultiLine)
        Canvas()->TextRect(r, text, TTextFormat{} << tfWordBreak << tfEditControl);
    else
        Canvas()->TextRect(r, text, TTextFormat{} << tfSingleLine << tfVerticalCenter << tfCenter);
}

// Shared tables ------------------------------------------------------------------------------------

const FONTS_ELEM QD_common_grid::DefFontElems[fontCount] = {
    {"Tahoma", 8, 238, 0, 0},      {"Tahoma", 8, 238, 0, 0}, {"Tahoma", 8, 238, 0, 0},
    {"Tahoma", 8, 238, 0, 0},      {"Arial", 10, 238, 0, 1}, {"Arial", 10, 238, 0, 1},
    {"Arial", 10, 238, 0, 1},      {"Tahoma", 8, 238, 0, 2}, {"Courier New", 9, 238, 2, 0},
    {"Arial", 10, 238, 0, 1},      {"Tahoma", 8, 238, 0, 8}, {"Tahoma", 8, 238, 0, 0},
};

// Not const, and handed by pointer to each grid whose table is still unset, so a change made
// through one grid reaches the others.
TEXT_ELEM QD_common_grid::DefElems[elemCount] = {
    {"Markowany tekst", 0, clHighlightText, clHighlight},
    {"Nagłówek tabeli", 2, clBtnText, clBtnFace},
    {"Nakład zablokowany", 7, clBlack, clWhite},
    {"Pole aktywne", 0, clBlack, clHighlight},
    {"Pole wyróżnione", 0, clBlack, clSilver},
    {"Nazwa elementu", 6, clRed, clWhite},
    {"Opis opcji", 0, clBlack, clWhite},
    {"Pole edytowane", 0, clBlack, static_cast<TColor>(0x80FFFF)},
    {"Pole niedostępne", 0, clBlack, static_cast<TColor>(0xFAF1E9)},
    {"Pole podstawowe", 0, clBlack, clWhite},
    {"Tekst stały", 0, clBlack, clWhite},
    {"Teksty przeglądane", 3, clBlack, clWhite},
    {"Zakładka aktywna", 1, clRed, clBtnFace},
    {"Zakładka nieaktywna", 1, clBlack, clBtnFace},
    {"Nazwa grupy", 5, clBlue, clWhite},
    {"Nazwa rozdziału", 4, clGreen, clWhite},
    {"Notatka", 8, clBlack, clWhite},
    {"Nazwa kosztorysu", 9, clFuchsia, clWhite},
    {"Inspektor nadzoru", 10, clGray, clWhite},
    {"Komentarz", 11, clBlack, clWhite},
};

int QD_common_grid::m_ref_count = 0;
QD_FONT* QD_common_grid::DefFonts = nullptr;
QD_HintWindow* QD_common_grid::m_hint = nullptr;
QD_common_grid* QD_common_grid::m_sort_grid = nullptr;
int QD_common_grid::m_sort_col_id = -1;

// Fills one slot with a new TFont, which the table owns, and with the height and average width
// measured by selecting it into a memory device context. For example, the entry with pitch 2 and
// style 0 gives a fixed-pitch font without styles.
void QD_common_grid::SetQdFont(QD_FONT* fonts, const FONTS_ELEM& elem, int index)
{
    auto* font = new TFont;
    std::string name = elem.name ? elem.name : "";
    font->SetName(std::wstring(name.begin(), name.end()));
    font->SetSize(elem.size);
    font->SetPitch(elem.pitch == 1 ? fpVariable : elem.pitch == 2 ? fpFixed : fpDefault);
    font->SetCharset(elem.charset);
    TFontStyles style;
    if (elem.style & 1)
        style << fsBold;
    if (elem.style & 2)
        style << fsItalic;
    if (elem.style & 4)
        style << fsUnderline;
    if (elem.style & 8)
        style << fsStrikeOut;
    font->SetStyle(style);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font->Handle());
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    DeleteDC(dc);
    fonts[index] = QD_FONT{font, static_cast<int>(tm.tmHeight), static_cast<int>(tm.tmAveCharWidth)};
}

void QD_common_grid::initialize_static_variables(QD_common_grid*)
{
    if (m_ref_count == 0) {
        DefFonts = new QD_FONT[fontCount]{};
        for (int i = 0; i < fontCount; ++i)
            SetQdFont(DefFonts, DefFontElems[i], i);
        m_hint = new QD_HintWindow(nullptr);
        m_hint->SetDoubleBuffered(true);
    }
    ++m_ref_count;
}

// Balances the call in the constructor. Only the last grid frees the shared parts; the count is
// then zero, so a later grid builds them anew.
void QD_common_grid::deinitialize_static_variables(QD_common_grid*)
{
    if (--m_ref_count > 0)
        return;
    for (int i = 0; i < fontCount; ++i)
        delete DefFonts[i].font;
    delete[] DefFonts;
    DefFonts = nullptr;
    delete m_hint;
    m_hint = nullptr;
}

QD_common_grid::QD_common_grid(TComponent* owner) : QD_column_grid(owner)
{
    // Comes first because DefFonts is null until the first grid has built it, and the pointer is
    // copied below.
    initialize_static_variables(this);
    if (!FFontTable)
        FFontTable = DefFonts;
    if (!FTextElemTable)
        FTextElemTable = DefElems;
}

QD_common_grid::~QD_common_grid()
{
    if (m_sort_grid == this)
        m_sort_grid = nullptr;
    deinitialize_static_variables(this);
}

// The index is the row number with no offset for fixed rows. Null means no grid, an index out of
// range, or a row stored without an object.
void* QD_common_grid::getItem(const QD_common_grid* grid, int index)
{
    if (!grid || index < 0 || index >= static_cast<int>(grid->FItems.size()))
        return nullptr;
    return grid->FItems[static_cast<std::size_t>(index)];
}

// Redraw ------------------------------------------------------------------------------------------------

void QD_common_grid::ForceRedraw(bool update)
{
    bool allowed = CanRepaint();
    DenyRepaint();
    DontUpdateView();
    int n = countGridRows();
    // A grid without data rows keeps one extra row under the header: with one fixed row, a count
    // of 1 gives 2 rows, while a count of 5 stays 5.
    int rows = n == FixedRows() ? n + 1 : n;
    if (rows != RowCount()) {
        FPaintSuspended = true;
        FNotifySuppressed = true;
        SetRowCount(rows);
        FPaintSuspended = false;
        FNotifySuppressed = false;
    }
    if (Row() >= RowCount())
        SetRow(n == FixedRows() ? n : n - 1);
    if (update)
        UpdateView();
    // Repainting is allowed again only if it was allowed on entry, so a caller that denied it
    // stays in control.
    if (allowed)
        AllowRepaint();
}

// Sorting ------------------------------------------------------------------------------------------------

void QD_common_grid::sort(int sort_col_id)
{
    // Sorting by the current sort column flips the direction: down becomes up, and anything else
    // becomes down.
    int display = get_col_nr(sort_col_id);
    if (display == SortColNumber())
        SetSortColType(SortColType() == sctDown ? sctUp : sctDown);
    else
        SetSortColNumber(display);
    sort();
}

// Moves no rows itself; it stores what sort_col_proc reads, so these statics must be set before
// any comparing starts.
void QD_common_grid::sort()
{
    m_sort_grid = this;
    m_sort_col_id = getSortColId();
}

// The callback receives only two row objects, so the grid and column come from the statics set by
// sort(), and OnSortCol must be assigned. With sctUp the result is negated, 1 becoming -1.
int QD_common_grid::sort_col_proc(void* a, void* b)
{
    QD_common_grid* grid = m_sort_grid;
    int result = grid->OnSortCol(grid, m_sort_col_id, a, b);
    return grid->SortColType() == sctUp ? -result : result;
}

void QD_common_grid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    hideHint();
    QD_column_grid::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !OnSortCol || getIsMenuButtonDown())
        return;
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    if (c < 0 || r < 0 || r >= FixedRows())
        return;
    if (Options() & goColSizing) {
        // Near a cell's edge the click belongs to column sizing: for a cell from 100 to 180, an X
        // of 103 or 177 does not sort, while 104 or 176 does.
        TRect cell = CellRect(c, r);
        if (X - cell.Left < 4 || cell.Right - X < 4)
            return;
    }
    int id = get_col_id(c);
    if (OnCanSortCol && !OnCanSortCol(this, id))
        return;
    DenyRepaint();
    sort(id);
    // ForceRedraw restores only the repaint state it finds, so repainting is allowed before the
    // call.
    AllowRepaint();
    ForceRedraw(true);
}

// Hints ---------------------------------------------------------------------------------------------------

void QD_common_grid::hideHint()
{
    if (m_hint && m_hint->Visible())
        m_hint->SetVisible(false);
}

void QD_common_grid::showCellHint(int column, int row)
{
    TRect cellRect = CellRect(column, row);
    if (!getCellData(column, row, false, nullptr, cellRect))
        return;
    std::wstring text = FCellData.text;
    if (text.empty()) {
        hideHint();
        return;
    }
    TCanvas* canvas = drawCanvas();
    m_hint->Font()->Assign(*canvas->Font());
    HDC dc = canvas->Handle();
    SelectObject(dc, canvas->Font()->Handle());
    RECT m{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &m, DT_CALCRECT | DT_SINGLELINE | DT_EDITCONTROL);
    const TRect& textRect = FTextRect;
    // The hint appears once the text reaches the width of the text area less a fifth of its
    // height: an area 100 wide and 20 high gives a limit of 96, so a 95 pixel text hides the hint
    // and a 96 pixel one shows it.
    if (m.right - m.left < textRect.Width() - textRect.Height() / 5) {
        hideHint();
        return;
    }
    int left = cellRect.Left + textRect.Left;
    int top = cellRect.Top + textRect.Top;
    TPoint a = ClientToScreen(TPoint(left, top));
    TPoint b = ClientToScreen(TPoint(left + (m.right - m.left) + 5, cellRect.Bottom));
    TRect r(a.x - 1, a.y - 1, b.x + 1, b.y - 3);
    int screenWidth = Screen->Width();
    // A text wider than the screen is wrapped: on a 1920 pixel screen the window runs from 1 to
    // 1919, and the text is measured again at that width to find the height.
    if (r.Width() > screenWidth) {
        r.Left = 1;
        r.Right = screenWidth - 1;
        RECT w{0, 0, r.Width(), 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &w, DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL);
        r.Bottom = r.Top + (w.bottom - w.top);
        m_hint->setMultiLine(true);
    } else {
        m_hint->setMultiLine(false);
    }
    m_hint->ActivateHint(r, text);
}

void QD_common_grid::MouseMove(TShiftState Shift, int X, int Y)
{
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    bool qualifies = false;
    // Column 0 and the header rows get no hint. Elsewhere one-line mode qualifies a cell outside
    // editing, and a column with Hint set qualifies even during editing.
    if (c > 0 && r >= FixedRows()) {
        QD_column* col = initialised() ? column(get_col_id(c)) : nullptr;
        qualifies = (!EditorMode() && OneLineList()) || (col && col->Hint);
    }
    if (qualifies && m_hint)
        showCellHint(c, r);
    else
        hideHint();
    QD_column_grid::MouseMove(Shift, X, Y);
}

void QD_common_grid::WndProc(TMessage& message)
{
    if (message.Msg == WM_KILLFOCUS)
        hideHint();
    QD_column_grid::WndProc(message);
}

// Row objects -----------------------------------------------------------------------------------------------

bool QD_common_grid::initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect)
{
    if (!QD_column_grid::initCellDrawing(column, row, drawState, rect))
        return false;
    // Without a row object the item left by the base class stays, whereas initCellSelecting stores
    // the null.
    if (void* item = getItem(this, row))
        FCellData.item = item;
    return true;
}

bool QD_common_grid::initCellSelecting(int column, int row)
{
    if (!QD_column_grid::initCellSelecting(column, row))
        return false;
    FSelectCell.item = getItem(this, row);
    return true;
}
