/*
 * Shows lines of code page 1250 text in a grid whose columns serve only as steps for horizontal
 * scrolling, with frame characters drawn as lines. Text comes from the GetTextLine callback,
 * either all at once in fill or, after prepare, row by row as DrawCell first needs it. Both ways
 * end in add_line, which keeps a row's text in cell 0 and its frame characters in cell 1 and
 * widens the columns. When painting, the first cell drawn in a row paints the whole line, and
 * check_draw skips the cells that follow.
 */
#include "qd/browse.h"

#include "platform/vcl/sysutils.h"
#include "qd/code_page.h"
#include "qd/drawing.h"

#include <algorithm>
#include <cstring>

namespace {

const char* const no_data_line = "Brak funkcji danych !";

// How each graphic byte is drawn: arms (L, R, T, B) with their types,
// F a full block, H the left half block, empty: nothing.
struct Glyph {
    unsigned char byte;
    const char* arms;
};
constexpr Glyph glyphs[] = {
    {0xB3, "T4 B4"},       {0xB4, "L1 T4 B4"},    {0xB5, "L6 T4 B4"},      {0xB6, "L0 T16 B16"}, {0xB7, "L2 B16"},
    {0xB8, "L10 B3"},      {0xB9, "L6 T15 B17"},  {0xBA, "T16 B16"},       {0xBB, "L11 B17"},    {0xBC, "L9 T15"},
    {0xBD, "L2 T16"},      {0xBE, "L10 T5"},      {0xBF, "L1 B4"},         {0xC0, "R1 T4"},      {0xC1, "L1 R1 T4"},
    {0xC2, "L1 R1 B4"},    {0xC3, "R1 T4 B4"},    {0xC4, "L1 R1"},         {0xC5, "L1 R1 T4 B4"},
    {0xC6, "R8 T4 B4"},    {0xC7, "R2 T16 B16"},  {0xC8, "R11 T17"},       {0xC9, "R9 B15"},     {0xCA, "L9 R11 T12"},
    {0xCB, "L11 R9 B14"},  {0xCC, "R8 T17 B15"},  {0xCD, "L10 R10"},       {0xCE, "L6 R8 T12 B14"},
    {0xCF, "L10 R10 T3"},  {0xD0, "L1 R1 T16"},   {0xD1, "L10 R10 B5"},    {0xD2, "L1 R1 B16"},  {0xD3, "R0 T16"},
    {0xD4, "R10 T5"},      {0xD5, "R10 B3"},      {0xD6, "R0 B16"},        {0xD7, "L0 R2 T16 B16"},
    {0xD8, "L10 R10 T3 B5"}, {0xD9, "L1 T4"},     {0xDA, "R1 B4"},         {0xDB, "F"},          {0xDD, "H"},
};
// Letters of the library's code page that the reduced set leaves as text.
constexpr unsigned char reduced_out[] = {0xB3, 0xB9, 0xBF, 0xC6, 0xCA, 0xD1, 0xD3};

const char* arms_of(unsigned char byte, bool full)
{
    // In the reduced set, 0xEE and 0xE9 borrow the arms of two bytes that stay letters there.
    // Those letters are not filtered here; is_graphic keeps them out of the frame text.
    if (!full) {
        if (byte == 0xEE)
            byte = 0xB3;
        else if (byte == 0xE9)
            byte = 0xBF;
        else if (byte == 0xB2)
            return "";
    }
    for (const Glyph& g : glyphs)
        if (g.byte == byte)
            return g.arms;
    return "";
}

} // namespace

QD_browse::QD_browse(TComponent* owner) : TStringGrid(owner)
{
    SetFixedRows(0);
    SetFixedCols(0);
    SetGridLineWidth(0);
    SetColCount(2);
    SetRowCount(1);
    // With default drawing off, DrawCell has to paint the background as well as the text.
    SetDefaultDrawing(false);
    SetOptions(0);
}

QD_browse::~QD_browse()
{
    if (block_brush_)
        DeleteObject(block_brush_);
}

bool QD_browse::is_graphic(unsigned char byte) const
{
    if (FullGrahics)
        return byte != 0xB2 && byte != 0xEE && byte != 0xE9 && *arms_of(byte, true) != 0;
    if (std::find(std::begin(reduced_out), std::end(reduced_out), byte) != std::end(reduced_out))
        return false;
    // 0xB2 counts as graphic although it has no arms: it is taken out of the text and leaves a
    // blank.
    return byte == 0xB2 || byte == 0xEE || byte == 0xE9 || *arms_of(byte, true) != 0;
}

void QD_browse::show_no_data() { add_line(no_data_line, 0); }

void QD_browse::clear()
{
    SetRowCount(1);
    SetColCount(2);
    SetCells(0, 0, L"");
    SetCells(1, 0, L"");
    widest_row_ = 0;
    // The one empty row counts as loaded, so painting a cleared grid does not call GetTextLine.
    loaded_.assign(1, true);
}

void QD_browse::prepare(void* param, int fixed_width, int row_count)
{
    clear();
    fixed_width_ = fixed_width;
    param_ = param;
    if (!GetTextLine) {
        show_no_data();
        return;
    }
    SetRowCount(std::max(1, row_count));
    // Rows marked false are read when they are first painted, so a long list opens without reading
    // its lines.
    loaded_.assign(static_cast<size_t>(RowCount()), false);
    // With a fixed width the columns get their final size here, before any line is known.
    reset_cols_width(L"", 0);
}

void QD_browse::fill(void* param, int count)
{
    clear();
    fixed_width_ = 0;
    param_ = param;
    if (count > 0)
        SetRowCount(count);
    if (!GetTextLine) {
        show_no_data();
        return;
    }
    int row = 0;
    // A positive count is an upper limit; otherwise reading goes on until the callback returns
    // false. With count 10 and a callback that stops after 4 lines, the grid is cut to 4 rows
    // below, but never to fewer than 1.
    for (; count <= 0 || row < count; ++row) {
        std::string text;
        if (!GetTextLine(this, row, text, param_))
            break;
        add_line(text, row);
    }
    SetRowCount(std::max(1, row));
    loaded_.assign(static_cast<size_t>(RowCount()), true);
}

void QD_browse::add_line(std::string text, int row)
{
    // Row 0 starts the layout anew: the column step returns to its default and the widest row is
    // forgotten.
    if (row == 0) {
        set_default_dimentions();
        SetColCount(2);
        widest_row_ = 0;
    }
    if (row >= RowCount())
        SetRowCount(row + 1);
    // Rows added by growth are marked loaded, since their text is given directly and not fetched
    // at painting.
    if (static_cast<int>(loaded_.size()) < RowCount())
        loaded_.resize(static_cast<size_t>(RowCount()), true);
    std::wstring wide = w1250_to_wide(text);
    if (fixed_width_ == 0 || row == 0)
        reset_cols_width(wide, row);
    std::string graph;
    if (DrawFrames) {
        graph = text;
        // Each byte goes to one string and leaves a space in the other, so both keep the same
        // length and a byte's index remains its character position. The bytes 'a', 0xC4, 'b'
        // become "a b" as text and 0xC4 between two spaces as frame.
        for (size_t i = 0; i < text.size(); ++i) {
            if (is_graphic(static_cast<unsigned char>(text[i])))
                text[i] = ' ';
            else
                graph[i] = ' ';
        }
    }
    if (ChangeText)
        ChangeText(this, row, text, graph);
    wide = w1250_to_wide(text);
    std::wstring wide_graph = w1250_to_wide(graph);
    if (DrawFrames)
        SetCells(1, row, wide_graph);
    SetCells(0, row, wide);
    if (fixed_width_ == 0) {
        // Measured again because ChangeText may have lengthened either string.
        reset_cols_width(wide, row);
        reset_cols_width(wide_graph, row);
    }
}

void QD_browse::set_default_dimentions()
{
    Canvas()->Font()->Assign(*Font());
    int h = Canvas()->TextHeight(L"Wy");
    SetDefaultRowHeight(h + 4);
    col_width_ = h + 4;
}

void QD_browse::set_letters_dimentions()
{
    Canvas()->Font()->Assign(*Font());
    letter_width_ = Canvas()->TextWidth(L"W");
    letter_height_ = Canvas()->TextHeight(L"W");
    // The pen is about a fifteenth of the letter height, rounded, and at least 1 pixel: height 30
    // gives 37 / 15 = 2, and bold doubles it to 4.
    pen_width_ = std::max(1, (letter_height_ + 7) / 15);
    Canvas()->Pen()->SetStyle(psSolid);
    Canvas()->Pen()->SetMode(pmCopy);
    Canvas()->Pen()->SetWidth(Font()->Style().Contains(fsBold) ? 2 * pen_width_ : pen_width_);
    if (Font()->Style().Contains(fsBold))
        pen_width_ *= 2;
}

void QD_browse::reset_cols_width(const std::wstring& text, int row)
{
    if (col_width_ <= 0)
        set_default_dimentions();
    Canvas()->Font()->Assign(*Font());
    int measure = 0;
    if (fixed_width_ > 0) {
        // A fixed width is the same for all rows, so measuring it once, for row 0, is enough.
        if (row != 0)
            return;
        measure = Canvas()->TextWidth(std::wstring(static_cast<size_t>(fixed_width_), L'W'));
    } else {
        measure = Canvas()->TextWidth(text);
    }
    int width = measure + 4;
    // Rounds up to whole columns. The column count only grows here, so a shorter line never
    // narrows the grid.
    int needed = (width + col_width_ - 1) / col_width_;
    if (needed <= ColCount())
        return;
    widest_row_ = row;
    // At most 20 columns are used; beyond that the columns get wider. A width of 1000 with a step
    // of 20 would need 50 columns, so the step becomes 1019 / 20 = 50 and 20 columns suffice.
    if (needed > 20) {
        col_width_ = (width + 19) / 20;
        needed = (width + col_width_ - 1) / col_width_;
    }
    SetColCount(needed);
    for (int c = 0; c < needed; ++c)
        SetColWidths(c, col_width_);
}

void QD_browse::reset_rows_height()
{
    set_default_dimentions();
    for (int r = 0; r < RowCount(); ++r)
        SetRowHeights(r, DefaultRowHeight());
}

void QD_browse::set_font(const TFont& font)
{
    SetFont(font);
    Canvas()->Font()->Assign(font);
    set_letters_dimentions();
    reset_rows_height();
    // reset_rows_height has put the column step back to its default, so the row that last set the
    // width is measured again in the new font.
    if (widest_row_ < RowCount())
        reset_cols_width(Cells(0, widest_row_), widest_row_);
}

void QD_browse::CreateWnd()
{
    TStringGrid::CreateWnd();
    // set_font gets a copy because it assigns to the control's own font, which would otherwise be
    // source and target at once.
    TFont font;
    font.Assign(*Font());
    set_font(font);
}

void QD_browse::set_color(int index, TColor value)
{
    if (index < 0 || index > QD_COLOR_ACTV_BKGR)
        return;
    colors_.value[index] = value;
    Update();
}

void QD_browse::Update()
{
    bool focused = Focused();
    TColor back = colors_.value[focused ? QD_COLOR_ACTV_BKGR : QD_COLOR_NORM_BKGR];
    TColor fore = colors_.value[focused ? QD_COLOR_ACTV_FRGR : QD_COLOR_NORM_FRGR];
    bool changed = false;
    // The control and its canvas keep separate colours, and painting or font changes can alter the
    // canvas alone, so both are compared.
    if (back != Color() || back != Canvas()->Brush()->Color()) {
        SetColor(back);
        Canvas()->Brush()->SetColor(back);
        changed = true;
    }
    if (fore != Font()->Color() || fore != Canvas()->Font()->Color()) {
        Font()->SetColor(fore);
        Canvas()->Font()->Assign(*Font());
        Canvas()->Pen()->SetColor(fore);
        // The brush for block characters follows the text colour; the old one is deleted first, as
        // GDI objects are not freed by themselves.
        if (block_brush_)
            DeleteObject(block_brush_);
        block_brush_ = CreateSolidBrush(ColorToRGB(fore));
        changed = true;
    }
    if (changed)
        Invalidate();
}

void QD_browse::DoEnter()
{
    Update();
    TStringGrid::DoEnter();
}

void QD_browse::DoExit()
{
    Update();
    TStringGrid::DoExit();
}

void QD_browse::read_line_data(int row)
{
    std::string text;
    // A row the callback cannot supply is stored empty and still marked loaded, so it is not
    // requested again at every repaint.
    if (!GetTextLine || !GetTextLine(this, row, text, param_))
        text.clear();
    add_line(text, row);
    loaded_[static_cast<size_t>(row)] = true;
}

bool QD_browse::check_draw(int column, int row)
{
    if (column == LeftCol())
        next_col_ = -1;
    // Only a cell that does not directly follow the last one in the same row draws. For cells 0, 1
    // and 2 of a row, cell 0 paints the line and the others are skipped; a repaint that begins at
    // cell 3 draws from there.
    bool draws = row != last_row_ || column != next_col_;
    last_row_ = row;
    next_col_ = column + 1;
    int visible = col_width_ > 0 ? (ClientWidth() + col_width_ - 1) / col_width_ : 0;
    // After the last visible column the sequence ends, so a later repaint of the same row is not
    // taken for its continuation.
    if (next_col_ == LeftCol() + visible)
        next_col_ = -1;
    return draws;
}

void QD_browse::prepare_draw(const TRect& rect) { Canvas()->FillRect(rect); }

void QD_browse::draw_text(const std::wstring& text, const TRect& rect, int column)
{
    HDC dc = select_canvas_font(Canvas());
    RECT clip = rect;
    // The line starts where column 0 would be, whichever cell is drawn: in column 3 with a step of
    // 20 it begins 60 pixels to the left, plus the margin of 2, and the clip cuts the rest.
    ExtTextOutW(dc, rect.Left - column * col_width_ + 2, rect.Top + 2, ETO_CLIPPED, &clip, text.c_str(),
                static_cast<UINT>(text.size()), nullptr);
}

void QD_browse::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState)
{
    if (ARow < 0 || ARow >= RowCount())
        return;
    // Reading comes before check_draw because a new line can change the column step that
    // check_draw uses.
    if (static_cast<size_t>(ARow) < loaded_.size() && !loaded_[static_cast<size_t>(ARow)])
        read_line_data(ARow);
    if (!check_draw(ACol, ARow))
        return;
    TRect row = ARect;
    // The rectangle reaches to the window's right edge, since this one call paints for the skipped
    // cells too.
    row.Right = std::max(row.Right, ClientWidth());
    Canvas()->Brush()->SetColor(Color());
    prepare_draw(row);
    draw_text(Cells(0, ARow), row, ACol);
    if (DrawFrames)
        draw_graphics(Cells(1, ARow), ACol, row);
}

void QD_browse::draw_graphics(const std::wstring& graph, int column, const TRect& rect)
{
    HDC dc = Canvas()->Handle();
    HPEN pen = CreatePen(PS_SOLID, pen_width_, ColorToRGB(Font()->Color()));
    HGDIOBJ old = SelectObject(dc, pen);
    for (size_t i = 0; i < graph.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(wide_char_to_w1250(graph[i]));
        if (byte == ' ')
            continue;
        RECT cell;
        // Frames are placed by character index times the width of W, so they line up with the text
        // only in a fixed-pitch font.
        cell.left = rect.Left + static_cast<int>(i) * letter_width_ - column * col_width_;
        cell.right = cell.left + letter_width_ - 1;
        cell.top = rect.Top;
        cell.bottom = cell.top + letter_height_ + 3;
        draw_glyph(dc, cell, byte);
    }
    // The old pen goes back first, because a pen still selected into a device context must not be
    // deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void QD_browse::draw_glyph(HDC dc, const RECT& cell, unsigned char byte)
{
    const char* arms = arms_of(byte, FullGrahics);
    // The string is read as a letter followed by a decimal type: "L10 R10" draws a left arm of
    // type 10 and then a right arm of type 10. F and H fill a rectangle and take no number.
    for (const char* p = arms; *p;) {
        char kind = *p++;
        if (kind == 'F' || kind == 'H') {
            RECT r = cell;
            if (kind == 'H')
                r.right -= (r.right - r.left) / 2;
            FillRect(dc, &r, block_brush_ ? block_brush_ : GetSysColorBrush(COLOR_WINDOWTEXT));
            continue;
        }
        int type = 0;
        while (*p >= '0' && *p <= '9')
            type = type * 10 + (*p++ - '0');
        draw_arm(dc, cell, kind, type);
        while (*p == ' ')
            ++p;
    }
}

void QD_browse::draw_arm(HDC dc, const RECT& cell, char arm, int type)
{
    const int p = pen_width_;
    const int cx = (cell.left + cell.right + 1) / 2;
    const int cy = (cell.top + cell.bottom + 1) / 2;
    // Each arm runs from its cell edge towards the centre, so arms of neighbouring cells meet at
    // the edge.
    int x1 = cx, y1 = cy;
    switch (arm) {
    case 'T': y1 = cell.top; break;
    case 'B': y1 = cell.bottom; break;
    case 'L': x1 = cell.left; break;
    case 'R': x1 = cell.right; break;
    default: return;
    }
    // The offset of a line end: p steps, plus one pixel in the drawing
    // direction when the pen is one pixel wide.
    auto offset = [p](int steps, int from, int to) { return p * steps + (p == 1 ? (from < to ? 1 : -1) : 0); };
    auto line = [dc](int ax, int ay, int bx, int by) {
        MoveToEx(dc, ax, ay, nullptr);
        LineTo(dc, bx, by);
    };
    // The type sets how far an arm goes past or short of the centre, in pen widths. Type 1 stops
    // at the centre and type 2 one step to the right of it; the extra pixel for a thin pen makes
    // up for LineTo leaving out its end point.
    if (type <= 2) {
        line(x1, y1, cx + offset(type - 1, x1, cx), cy);
    } else if (type <= 5) {
        line(x1, y1, cx, cy + offset(type - 4, y1, cy));
    } else if (type == 6 || type == 8) {
        int end = cx + offset(type - 7, x1, cx);
        line(x1, y1 - p, end, cy - p);
        line(x1, y1 + p, end, cy + p);
    } else if (type >= 9 && type <= 11) {
        // The two lines of a double arm end at opposite offsets, which forms the corners. For type
        // 11 and a pen of 2, the upper line ends at cx + 2 and the lower one at cx - 2.
        line(x1, y1 - p, cx + offset(type - 10, x1, cx), cy - p);
        line(x1, y1 + p, cx + offset(-(type - 10), x1, cx), cy + p);
    } else if (type == 12 || type == 14) {
        int end = cy + offset(type - 13, y1, cy);
        line(x1 - p, y1, cx - p, end);
        line(x1 + p, y1, cx + p, end);
    } else if (type >= 15 && type <= 17) {
        line(x1 - p, y1, cx - p, cy + offset(type - 16, y1, cy));
        line(x1 + p, y1, cx + p, cy + offset(-(type - 16), y1, cy));
    }
}

void QD_browse::KeyDown(WORD& key, TShiftState shift)
{
    SetRow(TopRow());
    const bool ctrl = shift.Contains(ssCtrl);
    // In the base grid, Ctrl with Up or Down scrolls the view instead of moving the cell, so plain
    // arrows are given Ctrl. Page keys lose it, so that they turn a page.
    if ((key == VK_UP || key == VK_DOWN) && !ctrl)
        shift << ssCtrl;
    else if ((key == VK_PRIOR || key == VK_NEXT) && ctrl)
        shift >> ssCtrl;
    if (key == VK_RIGHT) {
        // Scrolling stops once the remaining columns fit. With 10 columns of 30 and a window of
        // 200, column 3 can still move on (210 > 200), column 4 cannot (180). Clearing the key
        // keeps the base grid from handling it as well.
        if ((ColCount() - LeftCol()) * col_width_ > ClientWidth()) {
            SetLeftCol(LeftCol() + 1);
            SetCol(std::min(ColCount() - 1, Col() + 1));
        }
        key = 0;
        return;
    }
    if (key == VK_LEFT) {
        if (LeftCol() != 0) {
            SetLeftCol(LeftCol() - 1);
            SetCol(std::max(0, Col() - 1));
        }
        key = 0;
        return;
    }
    TStringGrid::KeyDown(key, shift);
}
