// Painting of the schedule plan: everything is rendered into an off-screen
// bitmap that window updates copy from.
#include "qd/grids/plan.h"

#include "platform/vcl/imglist.h"
#include "platform/vcl/messages.h"
#include "platform/win/messages.h"
#include "qd/drawing.h"
#include "qd/grids/plan_calendar.h"

#include <algorithm>
#include <cmath>

namespace QD {

namespace {

TColor darker(TColor color, int n)
{
    return static_cast<TColor>(shift_color(color, -n));
}

TColor lighter(TColor color, int n)
{
    return static_cast<TColor>(shift_color(color, n));
}

TColor average(TColor a, TColor b)
{
    return static_cast<TColor>(mix_colors(a, b, 0));
}

// Puts the canvas's pen and brush into its device context for the drawing
// routines that take the context alone.
HDC select_pen_and_brush(TCanvas* canvas)
{
    // Changing a pen's or brush's colour or style gives it a new handle, so call this after the
    // last such change and directly before the drawing routine.
    HDC dc = canvas->Handle();
    SelectObject(dc, canvas->Pen()->Handle());
    SelectObject(dc, canvas->Brush()->Handle());
    return dc;
}

}  // namespace

// Limits drawing on a device context to a rectangle for the life of the object, so that leaving a
// block by any path, including a break, ends the clipping.
TClipRect::TClipRect(HDC dc, const TRect& rect)
    : dc_(dc)
{
    Reset(rect);
}

// Replaces the rectangle, as PaintAll does to exclude the header as well. The new region is in
// place before the old one is deleted.
void TClipRect::Reset(const TRect& rect)
{
    HRGN old = region_;
    region_ = CreateRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom);
    SelectClipRgn(dc_, region_);
    if (old)
        DeleteObject(old);
}

TClipRect::~TClipRect()
{
    // A null region removes all clipping and does not bring back an earlier one, so these objects
    // must not be nested on the same context.
    SelectClipRgn(dc_, nullptr);
    if (region_)
        DeleteObject(region_);
}

THint::THint(TComponent* owner)
    : THintWindow(owner)
{
    SetColor(clWhite);
}

void THint::CreateParams(TCreateParams& params)
{
    THintWindow::CreateParams(params);
    // The window's own border is left out because Paint draws the frame with its rectangle.
    params.Style &= ~WS_BORDER;
}

void THint::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    canvas->Rectangle(r);
    r.Top += 2;
    std::wstring text = Caption();
    canvas->TextRect(r, text, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine, tfNoPrefix});
}

// Shows the full text of a cell that is too narrow for it. The text comes from the owner by the
// same steps as in DrawCell, and the hint is laid over the cell at the text's full width.
void TPlan::ShowCellHint(TColumn* column, TRow* row)
{
    if (!column || !row) {
        HideCellHint();
        return;
    }
    // Moves within the same cell leave the visible hint alone, without asking the owner or
    // measuring again.
    if (hint_column_ == column->Index() && hint_row_ == row->Index && hint_->Visible())
        return;
    TCell cell;
    init_cell(cell, column, row->Index);
    if (OnCellSetData)
        OnCellSetData(this, cell);
    if (!(cell.Flags & cfText)) {
        HideCellHint();
        return;
    }
    TRect area = cell.Rect;
    // The tree's indent is taken off, since the text has only the rest of the cell.
    if (column->DrawTree() && first_node_)
        area.Left += tree_node_indent(row->Node, first_node_->depth, true);
    TCanvas* canvas = bitmap_->Canvas();
    canvas->SetFont(*Font());
    TFontStyles style = canvas->Font()->Style();
    // The width is measured in the cell's own style, bold being wider. The style is put back
    // because the bitmap's canvas is shared with painting.
    canvas->Font()->SetStyle(cell.FontStyle);
    int w = canvas->TextWidth(cell.Text);
    canvas->Font()->SetStyle(style);
    // Eight pixels are allowed beyond the text: one 92 pixels wide needs an area of 100, and with
    // 99 the hint appears.
    if (area.Width() >= w + 8) {
        HideCellHint();
        return;
    }
    area.Right = area.Left + w + 8;
    TPoint top_left = ClientToScreen(TPoint(area.Left - 1, area.Top - 1));
    TPoint bottom_right = ClientToScreen(TPoint(area.Right, area.Bottom - 4));
    hint_->Canvas()->SetFont(*Font());
    hint_->Font()->Assign(*Font());
    hint_->ActivateHint(TRect(top_left.x, top_left.y, bottom_right.x, bottom_right.y), cell.Text);
    hint_column_ = column->Index();
    hint_row_ = row->Index;
}

// Forgets the hinted cell and gives up the hint's window. The check for an existing handle avoids
// creating a window just to destroy it.
void TPlan::HideCellHint()
{
    hint_column_ = hint_row_ = -1;
    if (hint_ && hint_->HandleAllocated())
        hint_->ReleaseHandle();
}

void TPlan::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_NCPAINT: {
        // The standard frame is painted first and the plan's lines go over it. The window context
        // is used because its origin is the corner of the whole window, not of the client area.
        TCustomControl::WndProc(message);
        HDC dc = GetWindowDC(Handle());
        const int w = Width(), h = Height();
        draw_hline(dc, 0, 0, w, colors_->BorderLo());
        draw_vline(dc, 0, 0, h, colors_->BorderLo());
        draw_hline(dc, 0, h - 1, w, colors_->BorderHi());
        draw_vline(dc, w - 1, 0, h, colors_->BorderHi());
        ReleaseDC(Handle(), dc);
        return;
    }
    case WM_KILLFOCUS:
    case CM_MOUSELEAVE:
        HideCellHint();
        // The hover ends here when the mouse leaves the window, as no further move would arrive to
        // end it.
        if (drag_mode_ == TDragMode::DayHover && message.Msg == CM_MOUSELEAVE) {
            drag_mode_ = TDragMode::None;
            InvalidatePlan();
        }
        break;
    case WM_ERASEBKGND:
        // The bitmap covers the whole client area.
        message.Result = 1;
        return;
    case WM_GETDLGCODE:
        // Without this answer a dialog would keep the arrow and tab keys for moving between
        // controls, and KeyDown would not see them.
        message.Result = DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTCHARS;
        return;
    case WM_VSCROLL:
        // The editor lies over a row that is about to move, so it is closed first. Horizontal
        // scrolling moves only the days and leaves it open.
        HideEditor(true);
        Rows.Scroll(LOWORD(message.WParam), HIWORD(message.WParam));
        return;
    case WM_HSCROLL:
        Days.Scroll(LOWORD(message.WParam), HIWORD(message.WParam));
        return;
    default:
        break;
    }
    TCustomControl::WndProc(message);
}

void TPlan::Paint()
{
    // While a work, a link or a column is dragged the unchanged picture is
    // copied again and only the feedback on top of it changes.
    const bool dragging = drag_mode_ == TDragMode::Link || drag_mode_ == TDragMode::MoveWork ||
                          drag_mode_ == TDragMode::ColumnSize || drag_mode_ == TDragMode::ColumnMove;
    // The dirty flag forces a full repaint even during a drag; it is cleared once the bitmap is up
    // to date.
    if (!dragging || dirty_)
        PaintAll();
    dirty_ = false;
    TCanvas* canvas = Canvas();
    TRect update = canvas->ClipRect();
    canvas->CopyRect(update, bitmap_->Canvas(), update);
    // The feedback goes onto the window and not into the bitmap, so the next copy wipes it away.
    if (drag_mode_ != TDragMode::None)
        draw_drag_feedback(canvas);
}

// Draws the moving part of a gesture over the copied picture: the new link, the shifted work, or a
// column line. It only reads the state kept by the mouse methods.
void TPlan::draw_drag_feedback(TCanvas* canvas)
{
    HDC dc = canvas->Handle();
    const int header = columns_->HeaderHeight;
    const int rows_bottom = std::min(client_height_, header + (Rows.Last - Rows.First + 1) * Rows.RowHeight);
    switch (drag_mode_) {
    case TDragMode::Link: {
        TClipRect clip(dc, TRect(columns_->Total, header, client_width_, client_height_));
        TPoint start(DayToX(link_start_day_, true), RowToY(link_start_row_) + Rows.RowHeight / 2);
        // The link runs down or up to the target row first and then along it, so the corner shares
        // its x with the start and its y with the end.
        TPoint corner(start.x, RowToY(link_row_) + Rows.RowHeight / 2);
        TPoint end(DayToX(link_day_, true), corner.y);
        if (start.x == end.x && start.y == end.y)
            break;
        canvas->Pen()->SetColor(clBlack);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Brush()->SetColor(clBlack);
        canvas->Brush()->SetStyle(bsSolid);
        canvas->MoveTo(start.x, start.y);
        canvas->LineTo(corner.x, corner.y);
        canvas->LineTo(end.x, end.y);
        // Without a horizontal part the arrow takes its direction from the vertical line;
        // otherwise it points along the row.
        if (corner.x == end.x)
            draw_arrow_head(select_pen_and_brush(canvas), start.x, start.y, end.x, end.y, 20);
        else
            draw_arrow_head(select_pen_and_brush(canvas), corner.x, corner.y, end.x, end.y, 20);
        // A small black square shows that the end has caught a work's edge.
        if (link_snapped_)
            fill_canvas_rect(canvas, TRect(end.x - 4, end.y - 3, end.x + 3, end.y + 4), clBlack);
        break;
    }
    case TDragMode::MoveWork: {
        if (!selected_work_ || day_offset_ == 0)
            break;
        TClipRect clip(dc, TRect(columns_->Total, header, client_width_, client_height_));
        SetBkMode(dc, TRANSPARENT);
        TRect r = selected_work_->GetRect(day_offset_);
        TRect text = r;
        if (selected_work_->IsMilestone()) {
            canvas->Pen()->SetColor(clBlack);
            canvas->Brush()->SetColor(clGray);
            // A milestone's rectangle gives the diamond's centre in its left edge, so the text is
            // moved right to clear the shape.
            draw_diamond(select_pen_and_brush(canvas), r.Left, (r.Top + r.Bottom) / 2, Rows.RowHeight / 3);
            text.Left += Rows.RowHeight / 2;
        } else {
            draw_frame(dc, r, clBlack);
            // The number starts at the point where the work was grabbed, which keeps it beside the
            // pointer.
            text.Left = r.Left + grab_offset_clamped_;
        }
        text.Right = client_width_;
        // The text is the signed shift in days, for example -3 for three days earlier.
        std::wstring offset = std::to_wstring(day_offset_);
        HDC text_dc = select_canvas_font(canvas);
        SetTextColor(text_dc, 0);
        RECT t = text;
        DrawTextW(text_dc, offset.c_str(), static_cast<int>(offset.size()), &t, DT_SINGLELINE | DT_VCENTER);
        break;
    }
    case TDragMode::ColumnSize:
        canvas->Pen()->SetColor(clBlack);
        canvas->Pen()->SetWidth(1);
        canvas->Pen()->SetStyle(psDot);
        canvas->MoveTo(line_x_, 0);
        canvas->LineTo(line_x_, rows_bottom);
        canvas->Pen()->SetStyle(psSolid);
        break;
    case TDragMode::ColumnMove:
        fill_canvas_rect(canvas, TRect(line_x_ - 1, 0, line_x_ + 2, rows_bottom), clBlack);
        break;
    default:
        break;
    }
}

// Renders the whole plan into the bitmap from back to front: headers, cells, the calendar's
// background, then works, pin, links and handles. Nothing is drawn during an update or while the
// client area is empty.
void TPlan::PaintAll()
{
    if (updating_ || client_width_ <= 0 || client_height_ <= 0)
        return;
    TCanvas* canvas = bitmap_->Canvas();
    canvas->SetFont(*Font());
    paint_headers(canvas);

    const int header = columns_->HeaderHeight;
    const int row_height = Rows.RowHeight;
    // Rows are drawn from the first visible one until one begins below the window, so a partly
    // visible last row is included.
    for (int i = std::max(Rows.First, 0); i < Rows.Count(); ++i) {
        TRow* row = Rows.Item(i);
        paint_row(canvas, row);
        if (row->Top() > client_height_)
            break;
    }
    const bool all_fit = Rows.GetMax() - Rows.GetMin() == Rows.Last;
    int rows_bottom = header + (Rows.Last - Rows.First) * row_height;
    // When the rows end above the window's bottom, the space below them is cleared, because the
    // bitmap still holds the previous picture there.
    if (all_fit && rows_bottom < client_height_)
        fill_canvas_rect(canvas, TRect(0, rows_bottom, client_width_, client_height_), Color());

    if (columns_->Total < client_width_) {
        HDC dc = canvas->Handle();
        // The calendar's shapes can begin left of the visible days, and the clip keeps them off
        // the columns.
        TClipRect clip(dc, TRect(columns_->Total, 0, client_width_, client_height_));
        int bottom = all_fit ? std::min(rows_bottom - 1, client_height_) : client_height_;
        paint_days(canvas, bottom);
        if (all_fit && rows_bottom - 1 < client_height_)
            draw_canvas_hline(canvas, columns_->Total, rows_bottom - 1, client_width_, strong_line_);
        // The header's scale is finished by now, so the clip shrinks to keep works and links out
        // of the header too.
        clip.Reset(TRect(columns_->Total, header, client_width_, client_height_));
        if (options_ & option_bit(opDrawWorks))
            for (TRow* row : Rows.Items)
                if (row->IsVisible())
                    paint_works(canvas, row);
        // The pin stands with its bottom edge at the middle of the current row, at the day set by
        // the right click.
        if (pin_shown_ && marker_day_ != -1 && current_row_ && images_)
            images_->Draw(canvas, DayToX(marker_day_, true),
                          current_row_->Top() + row_height / 2 - images_->Height(), PinImage);
        if (options_ & option_bit(opDrawLinks))
            paint_links(canvas);
        if (selected_work_)
            paint_handles(canvas);
    }
}

void TPlan::paint_headers(TCanvas* canvas)
{
    HDC dc = canvas->Handle();
    const int header = columns_->HeaderHeight;
    bool first = true;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumn* column = columns_->Item(i);
        if (!column->Visible())
            continue;
        TRect r(column->Left, 0, column->Left + column->Width(), header);
        if (first) {
            // The first visible column gives up its left 16 pixels to the menu button. The
            // rectangle is stored because MouseDown and MouseUp test against it.
            menu_button_rect_ = TRect(r.Left, 0, r.Left + 16, header);
            draw_menu_glyph_button(canvas, menu_button_rect_, menu_button_pressed_, colors_.get());
            r.Left += 16;
            first = false;
        }
        // If the button used up the whole column, there is no room left for a caption.
        if (r.Width() <= 0)
            continue;
        draw_3d_frame(dc, r, colors_.get(), true);
        r.Inflate(-1, -1);
        draw_vertical_gradient(dc, r, static_cast<TColor>(gradient_high_), static_cast<TColor>(gradient_low_));
        r.Inflate(-1, -1);
        draw_cell_text(canvas->Handle(), 0, clBlack, r, column->Caption(), DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
}

// Resets a cell and fills in its position and default colour before the owner is asked for the
// rest. Painting, the hint and the editor all start from this, so they see the same defaults.
void TPlan::init_cell(TCell& cell, const TColumn* column, int row)
{
    cell = TCell();
    cell.Column = column->Index();
    cell.Row = row;
    int top = RowToY(row);
    cell.Rect = TRect(column->Left, top, column->Left + column->Width(), top + Rows.RowHeight);
    // White marks a column that can be edited, the theme's background one that cannot.
    cell.Color = column->Editor != etNone ? clWhite : colors_->Background();
}

void TPlan::paint_row(TCanvas* canvas, TRow* row)
{
    TCell cell;
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumn* column = columns_->Item(i);
        if (!column->Visible())
            continue;
        init_cell(cell, column, row->Index);
        if (row == current_row_) {
            // The focused cell carries both flags, so DrawCell has to test for focus before the
            // current row.
            cell.Flags |= cfCurrentRow;
            if (column == current_column_)
                cell.Flags |= cfFocused;
        }
        DrawCell(cell);
    }
}

// Lets the owner complete the cell, then draws frame, background and text as far as the flags ask
// for them. The owner may change any part of the cell, so nothing is worked out from it before the
// call.
void TPlan::DrawCell(TCell& cell)
{
    if (OnCellSetData)
        OnCellSetData(this, cell);
    TCanvas* canvas = bitmap_->Canvas();
    HDC dc = canvas->Handle();
    // A read-only cell in an editable column loses the default white. Any other colour set by the
    // owner is kept.
    if ((cell.Flags & cfReadOnly) && cell.Color == clWhite)
        cell.Color = colors_->Background();
    TRect r = cell.Rect;
    const bool header_look = (cell.Flags & cfHeader) != 0;
    if (cell.Flags & cfFrame) {
        if (header_look) {
            draw_3d_frame(dc, r, colors_.get(), true);
        } else {
            draw_hline(dc, r.Left, r.Bottom - 1, r.Right, colors_->LineColor());
            draw_vline(dc, r.Right - 1, r.Top, r.Bottom, colors_->LineColor());
        }
        // The area shrinks by the frame just drawn, so the background does not cover the lines.
        r.Right -= 1;
        r.Bottom -= 1;
        if (header_look) {
            r.Left += 1;
            r.Top += 1;
        }
    }
    if (cell.Flags & cfBackground) {
        if (header_look) {
            draw_vertical_gradient(dc, r, static_cast<TColor>(gradient_high_), static_cast<TColor>(gradient_low_));
        } else if (cell.Flags & cfFocused) {
            draw_split_gradient(canvas, r, colors_->FocusGradientHi(), colors_->FocusGradientMid(),
                                colors_->FocusGradientLo());
        } else if (cell.Flags & cfCurrentRow) {
            // The selection colours are mixed with the cell's own, so a cell coloured by the owner
            // stays recognisable in the current row.
            draw_split_gradient(canvas, r, average(colors_->SelGradientHi(), cell.Color),
                                average(colors_->SelGradientMid(), cell.Color),
                                average(colors_->SelGradientLo(), cell.Color));
        } else {
            fill_canvas_rect(canvas, r, cell.Color);
        }
    }
    if ((cell.Flags & cfCustomBackground) && OnDrawBackground)
        OnDrawBackground(this, canvas, r, cell);
    if (!(cell.Flags & cfText))
        return;
    TColumn* column = columns_->Item(cell.Column);
    // A row number outside the list gives no row, and the cell is then drawn without tree lines.
    TRow* row = cell.Row >= 0 && cell.Row < Rows.Count() ? Rows.Item(cell.Row) : nullptr;
    if (column->DrawTree() && row && first_node_) {
        // The tree lines put back the pen they find: make it the canvas's
        // own live pen, not one an earlier colour change has let go of.
        SelectObject(dc, canvas->Pen()->Handle());
        draw_tree_lines(dc, row->Node, NodeAt(cell.Row + 1), r.Bottom, r.Right, r.Top, r.Left, first_node_, false,
                        Rows.Inset, false);
        // The text begins after the lines and the sign, by the same indent that the hint
        // subtracts.
        r.Left += tree_node_indent(row->Node, first_node_->depth, true);
    }
    r.Top += Rows.Inset;
    TFontStyles style = canvas->Font()->Style();
    canvas->Font()->SetStyle(cell.FontStyle);
    draw_cell_text(canvas->Handle(), 6, (cell.Flags & cfFocused) ? clBlack : cell.TextColor, r, cell.Text,
                   cell.Format);
    canvas->Font()->SetStyle(style);
    // The check picture is centred in what is left of the cell, and drawn disabled when the cell
    // is read-only. A cell without cfText has already returned and gets no picture.
    if (images_ && column->Editor == etBool) {
        int index = cell.Checked ? CheckedImage : UnCheckedImage;
        int x = r.Left + (r.Width() - images_->Width()) / 2;
        int y = r.Top + (r.Height() - images_->Height()) / 2;
        images_->Draw(canvas, x, y, index, !(cell.Flags & cfReadOnly));
    }
}

// Draws one line of black text centred in a header box, without clearing what is beneath. Empty
// text and boxes without width are skipped.
void TPlan::paint_header_label(TCanvas* canvas, int left, int right, int top, int bottom, const std::wstring& text)
{
    if (text.empty() || right <= left)
        return;
    RECT r{left, top, right, bottom};
    HDC dc = select_canvas_font(canvas);
    SetTextColor(dc, 0);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Draws the calendar's background for the chosen scale, then the marks that lie on it: the hover
// callout, the current row's lines, the date labels and the range. The scale comes first because
// its fills would cover the marks.
void TPlan::paint_days(TCanvas* canvas, int bottom)
{
    const int total = columns_->Total;
    const int margin = Days.Margin;
    fill_canvas_rect(canvas, TRect(total, 0, total + margin, bottom), clWhite);
    draw_canvas_vline(canvas, total + margin - 1, 0, bottom, light_line_);
    switch (Days.Scale) {
    case 2: paint_week_scale(canvas, bottom); break;
    case 3: paint_month_scale(canvas, bottom); break;
    default: paint_day_scale(canvas, bottom); break;
    }
    if (Days.Scale == 1 && drag_mode_ == TDragMode::DayHover)
        paint_hover_callout(canvas);
    if (current_row_ && current_row_->IsVisible()) {
        int top = current_row_->Top();
        TColor line = darker(strong_line_, 30);
        draw_canvas_hline(canvas, total, top - 1, client_width_, line);
        draw_canvas_hline(canvas, total, top + Rows.RowHeight - 1, client_width_, line);
    }
    const int half = columns_->HeaderHeight / 2;
    for (const TDateLabel& label : DateLabels.Items) {
        // A label's date is turned into a day number counted from StartDate, and rounding down
        // drops the time: a date 10.5 days after the start falls on day 10.
        int day = static_cast<int>(std::floor(label.Date - StartDate));
        if (day < Days.First || day > Days.Last)
            continue;
        int x = DayToX(day, true);
        canvas->Brush()->SetColor(label.Color);
        canvas->Pen()->SetColor(darker(label.Color, 30));
        canvas->Rectangle(x - 1, half + 3, x + 1, bottom);
        canvas->Ellipse(x - 5, half - 4, x + 5, half + 6);
    }
    // This is an overlap test, so a range with one or both ends out of view still shows the part
    // that is visible.
    if (ShowRange && RangeStop >= Days.First && RangeStart <= Days.Last) {
        canvas->Brush()->SetColor(RangeColor);
        canvas->Pen()->SetColor(darker(RangeColor, 30));
        int xs = DayToX(RangeStart, true);
        int xe = DayToX(RangeStop, true);
        // The bar is drawn before the circles, which then cover its two ends.
        canvas->Rectangle(xs - 1, half - 1, xe - 2, half + 1);
        canvas->Ellipse(xs - 5, half - 5, xs + 5, half + 5);
        canvas->Ellipse(xe - 6, half - 5, xe + 4, half + 5);
    }
}

// One column per day. The full-height day columns come first, and the week boxes then cover their
// upper header half.
void TPlan::paint_day_scale(TCanvas* canvas, int bottom)
{
    const int total = columns_->Total;
    const int header = columns_->HeaderHeight;
    const int half = header / 2;
    const int width = Days.DayWidth;
    const TColor free_day = lighter(colors_->Background(), 5);
    for (int d = Days.First; d <= Days.Last; ++d) {
        int x = DayToX(d, false);
        fill_canvas_rect(canvas, TRect(x, 0, x + width - 1, bottom), IsWorkingDay(d) ? clWhite : free_day);
        // Weekday counts from Monday as 0, so 6 is Sunday and the stronger line closes the week.
        draw_canvas_vline(canvas, x + width - 1, 0, bottom, Weekday(d) == 6 ? strong_line_ : light_line_);
    }
    draw_canvas_hline(canvas, total, half - 1, client_width_, light_line_);
    draw_canvas_hline(canvas, total, header - 1, client_width_, light_line_);
    // Columns of 9 pixels or less get no day labels; wider ones choose a label form by width.
    if (width > 9) {
        int t = width > 13 ? 3 : 0;
        for (int d = Days.First; d <= Days.Last; ++d) {
            int x = DayToX(d, false);
            paint_header_label(canvas, x, x + width, half, header, plan_day_label(StartDate, d, t));
        }
    }
    int t = width < 10 ? 0 : width <= 13 ? 1 : 3;
    // The loop starts on the Monday at or before the first day, so a week cut off at the left is
    // still labelled over its whole width. If day 10 is a Thursday, it starts at day 7.
    for (int monday = Days.First - Weekday(Days.First); monday <= Days.Last; monday += 7) {
        int x = DayToX(monday, false);
        int right = x + 7 * width;
        fill_canvas_rect(canvas, TRect(x, 0, right, half - 1), clWhite);
        draw_canvas_vline(canvas, right - 1, 0, half - 1, strong_line_);
        paint_header_label(canvas, x, right - 1, 0, half - 1, plan_week_label(StartDate, monday, t, NumberedLabels));
    }
}

void TPlan::paint_week_scale(TCanvas* canvas, int bottom)
{
    const int total = columns_->Total;
    const int header = columns_->HeaderHeight;
    const int half = header / 2;
    const int width = Days.DayWidth;
    fill_canvas_rect(canvas, TRect(total + Days.Margin, 0, client_width_, bottom), clWhite);
    draw_canvas_hline(canvas, total, half - 1, client_width_, light_line_);
    draw_canvas_hline(canvas, total, header - 1, client_width_, light_line_);
    // Each band runs from the previous boundary to the next one. The first starts at the first
    // visible day, so its label is centred in the visible part.
    int week_from = DayToX(Days.First, false);
    int month_from = week_from;
    int t = width > 18 ? 3 : width >= 12 ? 1 : 0;
    // A label is drawn when its period ends, so the loop runs 28 days past the last day to reach
    // month ends beyond the right edge.
    for (int d = Days.First; d <= Days.Last + 28; ++d) {
        // The boundary lies behind day d, which is where the following day begins.
        int x = DayToX(d + 1, false);
        if (plan_week_end(StartDate, d)) {
            draw_canvas_vline(canvas, x, half, bottom, light_line_);
            // Narrow weeks keep their lines but lose their numbers.
            if (width >= 15)
                paint_header_label(canvas, week_from, x, half, header, plan_week_of_year_label(StartDate, d));
            week_from = x;
        }
        if (plan_month_end(StartDate, d)) {
            draw_canvas_vline(canvas, x, 0, bottom, strong_line_);
            paint_header_label(canvas, month_from, x, 0, half - 1,
                               plan_month_label(StartDate, d, t, NumberedLabels));
            month_from = x;
        }
    }
}

void TPlan::paint_month_scale(TCanvas* canvas, int bottom)
{
    const int total = columns_->Total;
    const int header = columns_->HeaderHeight;
    const int half = header / 2;
    const int width = Days.DayWidth;
    fill_canvas_rect(canvas, TRect(total + Days.Margin, 0, client_width_, bottom), clWhite);
    draw_canvas_hline(canvas, total, half - 1, client_width_, light_line_);
    draw_canvas_hline(canvas, total, header - 1, client_width_, light_line_);
    int quarter_from = DayToX(Days.First, false);
    int t = width > 18 ? 3 : width >= 14 ? 1 : 0;
    // Works like the week scale, with quarters above and month lines below. It looks 84 days ahead
    // because a quarter's label waits for the quarter's end.
    for (int d = Days.First; d <= Days.Last + 84; ++d) {
        int x = DayToX(d + 1, false);
        // A quarter's end is a month's end too, so it is tested first and gets the strong line
        // through the full height.
        if (plan_quarter_end(StartDate, d)) {
            draw_canvas_vline(canvas, x, 0, bottom, strong_line_);
            paint_header_label(canvas, quarter_from, x, 0, half - 1,
                               plan_quarter_label(StartDate, d, t, NumberedLabels));
            quarter_from = x;
        } else if (plan_month_end(StartDate, d)) {
            draw_canvas_vline(canvas, x, half, bottom, light_line_);
        }
    }
}

// Draws the works of one row. Kind 1 becomes a hatched bar with a point hanging from each end,
// milestones become diamonds, and the others become filled bars with their date limits marked.
void TPlan::paint_works(TCanvas* canvas, TRow* row)
{
    for (TWork& work : row->Works) {
        if (!work.IsVisible())
            continue;
        TRect r = work.GetRect(0);
        const bool selected = &work == selected_work_;
        if (work.Kind == 1) {
            // A milestone of this kind has no bar and is left out.
            if (work.IsMilestone())
                continue;
            r.Right -= 1;
            r.Top += 3;
            r.Bottom -= 6;
            std::vector<TPoint> points = {
                {r.Left, r.Top},           {r.Right, r.Top},      {r.Right, r.Bottom},
                {r.Right - 4, r.Bottom + 4}, {r.Right - 8, r.Bottom}, {r.Left + 8, r.Bottom},
                {r.Left + 4, r.Bottom + 4}, {r.Left, r.Bottom}};
            canvas->Pen()->SetWidth(1);
            const TColor ink = work.Color == plan_no_color ? darker(clWhite, 45) : darker(work.Color, 40);
            canvas->Pen()->SetColor(ink);
            if (work.Color != plan_no_color) {
                // The canvas draws hatches on a transparent background, so the
                // lightened background is laid first as a solid shape.
                canvas->Brush()->SetStyle(bsSolid);
                canvas->Brush()->SetColor(lighter(work.Color, 20));
                canvas->Polygon(points);
            }
            canvas->Brush()->SetStyle(bsFDiagonal);
            canvas->Brush()->SetColor(ink);
            canvas->Polygon(points);
            // The solid style is put back, as later shapes set the brush colour without setting
            // its style.
            canvas->Brush()->SetStyle(bsSolid);
            continue;
        }
        if (work.IsMilestone()) {
            // Selection takes precedence over the critical colour, and that over the normal one.
            TColor brush = selected ? colors_->SelGradientMid() : work.Critical ? static_cast<TColor>(0x525EFF) : clGray;
            TColor pen = selected ? colors_->FocusGradientMid() : work.Critical ? static_cast<TColor>(0x1E2DFF) : clGray;
            canvas->Brush()->SetColor(brush);
            canvas->Pen()->SetColor(pen);
            canvas->Pen()->SetWidth(1);
            draw_diamond(select_pen_and_brush(canvas), r.Left, (r.Top + r.Bottom) / 2, Rows.RowHeight / 3);
            continue;
        }
        TColor base = selected ? colors_->SelGradientMid() : work.Critical ? static_cast<TColor>(0x525EFF) : work.Color;
        if (Days.Scale == 1) {
            // Just the visible days and one more on each side are filled. With days 100 to 130
            // shown, a work from 20 to 500 is drawn from day 99 up to 131.
            int from = std::max(work.Start, Days.First - 1);
            int to = std::min(work.Stop, Days.Last + 1);
            int x = DayToX(from, false);
            TColor soft = average(base, clWhite);
            // Stop is the day after the last one filled. Non-working days get a paler shade, so
            // the work's real working time can be read from the bar.
            for (int d = from; d < to; ++d, x += Days.DayWidth)
                fill_canvas_rect(canvas, TRect(x, r.Top, x + Days.DayWidth, r.Bottom), IsWorkingDay(d) ? base : soft);
        } else {
            fill_canvas_rect(canvas, r, base);
        }
        draw_frame(canvas->Handle(), r, darker(base, 50));
        if (images_ && DeadlineImage >= 0) {
            int y = r.Top + (r.Height() - images_->Height()) / 2;
            auto centred = [&](int day) {
                int left = DayToX(day, false);
                return left + (Days.DayWidth - images_->Width()) / 2;
            };
            // Zero means that no limit is set. The earliest start is marked in the day before it
            // and the deadline in its own day, so both pictures stand just outside the permitted
            // span.
            if (work.Earliest != 0)
                images_->Draw(canvas, centred(work.Earliest - 1), y, DeadlineImage);
            if (work.Deadline != 0)
                images_->Draw(canvas, centred(work.Deadline), y, DeadlineImage);
        }
        auto hatched = [&](int left, int right, TBrushStyle style) {
            canvas->Pen()->SetColor(clRed);
            canvas->Pen()->SetWidth(1);
            canvas->Brush()->SetColor(clRed);
            canvas->Brush()->SetStyle(style);
            // The background stays transparent so that the bar's colour shows between the hatch
            // lines.
            SetBkMode(canvas->Handle(), TRANSPARENT);
            canvas->Rectangle(left, r.Top, right, r.Bottom);
            canvas->Brush()->SetStyle(bsSolid);
        };
        // The part before the earliest start is hatched: a work from 7 to 15 with an earliest
        // start of 10 is marked from 7 to 10.
        if (work.Earliest != 0 && work.Start < work.Earliest)
            hatched(DayToX(work.Start, true) - 1, DayToX(std::min(work.Stop, work.Earliest), true), bsFDiagonal);
        // The part after the deadline is hatched the other way. With a deadline of 12 the same
        // work is marked from 12 to 15, and with one before day 7 it is marked as a whole.
        if (work.Deadline != 0 && work.Deadline < work.Stop)
            hatched(DayToX(std::max(work.Deadline, work.Start), true) - 1, DayToX(work.Stop, true), bsBDiagonal);
    }
}

void TPlan::paint_links(TCanvas* canvas)
{
    // The buttons are collected anew at each painting, since paint_link adds their positions and
    // MouseDown looks them up there.
    LinkButtons.Items.clear();
    for (TLink* link : Links.Items)
        if (!link->Selected)
            paint_link(canvas, link);
    // Selected links come in a second pass so that they lie on top of the others.
    for (TLink* link : Links.Items)
        if (link->Selected)
            paint_link(canvas, link);
}

// Draws one link as a solid line over its lag and a dotted line for the remaining distance to the
// second work. The route is chosen first; it also decides where the non-working days are marked.
void TPlan::paint_link(TCanvas* canvas, TLink* link)
{
    TLink& k = *link;
    // A row of -1 gives no position to draw at.
    if (k.FirstRow == -1 || k.SecondRow == -1)
        return;
    // A link is skipped only when both ends lie beyond the same side. One that merely crosses the
    // window has its ends on different sides and is still drawn.
    if (k.FirstRow < Rows.First && k.SecondRow < Rows.First)
        return;
    if (k.FirstRow > Rows.Last && k.SecondRow > Rows.Last)
        return;
    if (k.FirstDay < Days.First && k.SecondDay < Days.First)
        return;
    if (k.FirstDay > Days.Last && k.SecondDay > Days.Last)
        return;
    HDC dc = canvas->Handle();
    const int rh = Rows.RowHeight;
    TPoint p0(DayToX(k.FirstDay, true) - 1, RowToY(k.FirstRow) + rh / 2);
    // The solid line ends where the lag ends, in the second row. With a first day of 10, a lag of
    // 2 and a second day of 15, it reaches day 12, and the dotted line covers 12 to 15.
    TPoint p1(DayToX(k.FirstDay + k.Lag, true) - 1, RowToY(k.SecondRow) + rh / 2);
    const int xe = DayToX(k.SecondDay, true);
    const bool up = k.SecondRow < k.FirstRow;
    const bool left = k.Lag < 0;
    const bool parallel = k.Parallel && k.FirstRow == k.SecondRow;
    const TColor color = k.DrawColor();
    const int pen_width = k.Selected || k.Error ? 2 : 1;
    canvas->Pen()->SetColor(color);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(pen_width);
    canvas->Brush()->SetColor(color);
    canvas->Brush()->SetStyle(bsSolid);

    // Route 0 goes along the second row after a vertical line, route 1 along the first row before
    // one, and route 2 along the edge of the first row. A stop-to-start link with a negative lag
    // takes route 2; with no lag it takes 1 upwards and 0 downwards.
    int route = 0;
    if (k.FirstType == ltStop && k.SecondType == ltStop)
        route = k.Lag >= 0 ? 1 : 0;
    else if (k.FirstType == ltStop && k.SecondType == ltStart)
        route = k.Lag < 0 ? 2 : up ? 1 : 0;
    else if (k.FirstType == ltStart && k.SecondType == ltStop)
        route = k.Lag > 0 ? 2 : 0;
    else
        route = k.Lag < 0 ? 1 : 0;
    // Subtracted from the row's middle, this gives the edge facing the second row. At a height of
    // 20 it is 11 upwards and -9 downwards, so the line runs 11 above or 9 below the middle.
    const int v = up ? rh / 2 + 1 : 1 - rh / 2;

    // A small square marks the end where the link begins. Parallel links have frame lines instead.
    if (!parallel) {
        int x0 = k.FirstType == ltStart ? p0.x - 2 : p0.x - 1;
        fill_canvas_rect(canvas, TRect(x0, p0.y - 2, x0 + 4, p0.y + 2), color);
    }
    // Two-pixel steps, signed by direction, cut the corners of the route.
    const int s = left ? -2 : 2;
    const int t = up ? -2 : 2;
    auto arrow = [&](int x1, int y1, int x2, int y2) {
        // Arrow heads are drawn with a thin pen even on thick links, and the width is then put
        // back for the rest of the route.
        canvas->Pen()->SetWidth(1);
        draw_arrow_head(select_pen_and_brush(canvas), x1, y1, x2, y2, 20);
        canvas->Pen()->SetWidth(pen_width);
    };
    // Each route records the height of its horizontal part here, because the marks for non-working
    // days go on that line.
    int run_y = p0.y;
    if (route == 1) {
        canvas->MoveTo(p0.x, p0.y);
        canvas->LineTo(p1.x - s, p0.y);
        canvas->LineTo(p1.x, p0.y + t);
        canvas->LineTo(p1.x, p1.y);
        arrow(p1.x, p0.y, p1.x, p1.y);
    } else if (route == 2) {
        canvas->MoveTo(p0.x, p0.y);
        canvas->LineTo(p0.x, p0.y - v - t);
        canvas->LineTo(p0.x + s, p0.y - v);
        canvas->LineTo(p1.x - s, p0.y - v);
        canvas->LineTo(p1.x, p0.y - v + t);
        canvas->LineTo(p1.x, p1.y);
        arrow(p1.x, p0.y, p1.x, p1.y);
        run_y = p0.y - v;
    } else if (parallel) {
        int y = p0.y - (rh - Rows.Inset) / 2 + 4;
        canvas->MoveTo(p0.x, y);
        canvas->LineTo(p1.x, y);
        arrow(p0.x, y, p1.x, y);
        run_y = y;
    } else {
        canvas->MoveTo(p0.x, p0.y);
        canvas->LineTo(p0.x, p1.y - t);
        canvas->LineTo(p0.x + s, p1.y);
        canvas->LineTo(p1.x + s, p1.y);
        if (p0.x == p1.x)
            arrow(p0.x, p0.y, p1.x, p1.y);
        else
            arrow(p0.x, p1.y, p1.x, p1.y);
        run_y = p1.y;
    }
    if (Days.Scale == 1 && k.MarkNonWorkingDays) {
        // The lag may be negative, so the span is put in ascending order before the loop.
        int from = std::min(k.FirstDay, k.FirstDay + k.Lag);
        int to = std::max(k.FirstDay, k.FirstDay + k.Lag);
        for (int d = from; d < to; ++d) {
            if (IsWorkingDay(d))
                continue;
            // Adjoining non-working days are joined into one stroke. For days 5 and 6 the end is
            // 7, and setting d to 6 lets the loop go on at 7.
            int end = d + 1;
            while (end < to && !IsWorkingDay(end))
                ++end;
            int x1 = DayToX(d, true) + 1;
            int x2 = DayToX(end, true) - 1;
            canvas->Pen()->SetWidth(1);
            canvas->Pen()->SetStyle(psDot);
            // The opaque background paints the gaps between the dots over the solid line, which
            // would otherwise show through.
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, lighter(colors_->GradientHi(), 5));
            // A selected link is two pixels thick and needs a second stroke to be covered.
            if (k.Selected) {
                canvas->MoveTo(x1, run_y - 1);
                canvas->LineTo(x2, run_y - 1);
            }
            canvas->MoveTo(x1, run_y);
            canvas->LineTo(x2, run_y);
            canvas->Pen()->SetStyle(psSolid);
            canvas->Pen()->SetWidth(pen_width);
            d = end - 1;
        }
    }
    if (xe != p1.x) {
        canvas->Pen()->SetStyle(psDot);
        // The clear brush keeps the gaps of this dotted line transparent, unlike the marks above.
        canvas->Brush()->SetStyle(bsClear);
        canvas->MoveTo(p1.x, p1.y);
        canvas->LineTo(xe, p1.y);
        canvas->Pen()->SetStyle(psSolid);
        canvas->Brush()->SetStyle(bsSolid);
    }
    if (parallel) {
        const QD_DrawingObjects& objects = qd_drawing_objects();
        // These pens are shared objects, so the previous pen is selected again afterwards. The two
        // lines frame the span of a parallel link above and below the row's middle.
        HPEN old = static_cast<HPEN>(SelectObject(dc, k.Selected ? objects.dotted_focus_pen : objects.dotted_light_pen));
        int y1 = p0.y - (rh - Rows.Inset) / 2 + 3;
        int y2 = p0.y + (rh - Rows.Inset) / 2 - 4;
        MoveToEx(dc, p0.x, y1, nullptr);
        ::LineTo(dc, p1.x, y1);
        MoveToEx(dc, p0.x, y2, nullptr);
        ::LineTo(dc, p1.x, y2);
        SelectObject(dc, old);
    }
    canvas->Pen()->SetWidth(1);
    if (k.Selected && images_) {
        // The button goes to the end away from the current row: with the second work's row
        // current, it appears at the first work.
        bool first_end = current_row_ && current_row_->Index == k.SecondRow;
        TLinkType type = first_end ? k.FirstType : k.SecondType;
        int day = first_end ? k.FirstDay : k.SecondDay;
        int row = first_end ? k.FirstRow : k.SecondRow;
        int w = images_->Width(), h = images_->Height();
        TRect r(DayToX(day, true), RowToY(row), DayToX(day, true) + w, RowToY(row) + h);
        int c = h / 2 + 8;
        if (type == ltStart && k.FirstDay >= k.SecondDay && k.SecondDay - k.FirstDay == k.Lag)
            c = 4;
        // At a start edge the button sits to the left of the day; at a stop edge it begins at the
        // day or slightly to its right.
        if (type == ltStart)
            r.Offset(-(w + 6), c);
        else if (k.SecondDay < k.FirstDay)
            r.Offset(4, c);
        else
            r.Offset(0, 4);
        images_->Draw(canvas, r.Left, r.Top, LinkImage);
        // The rectangle is stored with its link so that a click on the picture can be traced back
        // to it.
        LinkButtons.Items.push_back({r, link});
    }
}

// Draws a bubble over the hovered day's week in the upper header half, with a point reaching down
// to that day. It uses the text and colour set by MouseMove.
void TPlan::paint_hover_callout(TCanvas* canvas)
{
    const int half = columns_->HeaderHeight / 2;
    const int monday = hover_day_ - Weekday(hover_day_);
    TRect box(DayToX(monday, false), 0, DayToX(monday + 7, false) - 1, half - 1);
    TPoint tip(DayToX(hover_day_, false) + Days.DayWidth / 2, half + 7);
    // This comes to 8 pixels: the tip is at half + 7 and the box ends at half - 1.
    const int p = tip.y - box.Bottom;
    std::vector<TPoint> points = {{box.Left - 1, box.Top - 1}, {box.Right, box.Top - 1}, {box.Right, box.Bottom}};
    if (p > 0) {
        // The base of the point is kept within the box. Near a week's edge it gets narrower, and
        // its tip moves to the middle of what remains.
        int right = std::min(box.Right - 1, tip.x + p);
        int left = std::max(box.Left, tip.x - p);
        points.push_back({right, box.Bottom});
        points.push_back({(left + right) / 2, box.Bottom + p});
        points.push_back({left, box.Bottom});
    }
    points.push_back({box.Left - 1, box.Bottom});
    canvas->Pen()->SetColor(strong_line_);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetStyle(psSolid);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(callout_color_);
    canvas->Polygon(points);
    TFontStyles style = canvas->Font()->Style();
    canvas->Font()->SetStyle(TFontStyles{fsBold});
    paint_header_label(canvas, box.Left, box.Right, box.Top, box.Bottom, hover_text_);
    canvas->Font()->SetStyle(style);
}

// Marks the selected work with black squares, one at each end of a bar or a single one on a
// milestone. The caller must make sure that a work is selected.
void TPlan::paint_handles(TCanvas* canvas)
{
    if (!selected_work_->Row || !selected_work_->Row->IsVisible())
        return;
    TRect r = selected_work_->GetRect(0);
    int y = (r.Top + r.Bottom) / 2;
    if (selected_work_->IsMilestone()) {
        fill_canvas_rect(canvas, TRect(r.Left - 2, y - 2, r.Left + 3, y + 3), clBlack);
    } else {
        fill_canvas_rect(canvas, TRect(r.Left - 3, y - 2, r.Left + 2, y + 3), clBlack);
        fill_canvas_rect(canvas, TRect(r.Right - 2, y - 2, r.Right + 3, y + 3), clBlack);
    }
}

}  // namespace QD
