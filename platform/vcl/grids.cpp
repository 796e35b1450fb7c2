/*
 * Gives the grid state of TGridModel a real window: its input, scroll bars, in-place editor and
 * painting, plus the drawing and string grids built on it. Window messages and mouse or key events
 * are translated and handed to the model, which answers through hooks such as GridInvalidateRect,
 * GridUpdateEditor and GridScrollBarsChanged. The scroll bars are Qt child widgets inside the
 * client area, so the model is given a client size with them taken off. They exist only while the
 * window handle does, and code that runs without a handle has to check for it. Paint works from
 * one CalcDrawInfo layout and calls DrawCell for each cell in view.
 */
#include "platform/vcl/grids.h"

#include "platform/win/cell_probe.h"
#include "platform/win/window.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

constexpr TColor kFixedLineColor = clBtnShadow;
constexpr TColor kLineColor = clSilver;
constexpr TColor kMoveLineColor = clSilver;
// The timer that scrolls a drag held outside the cells.
constexpr UINT_PTR kDragTimer = 1;

// Answers where a cell lies to a driver of the windows.
class CellProbeAnswer : public QObject {
public:
    CellProbeAnswer(TCustomGrid* grid, QObject* parent) : QObject(parent), grid_(grid) {}
    // Takes only probe events and lets the rest through to the window. A probe is marked answered
    // even when its cell is out of range or not in view; its rect is then left untouched, so the
    // sender has to look at both.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != CellProbe::Kind)
            return false;
        auto* probe = static_cast<CellProbe*>(e);
        probe->answered = true;
        if (probe->col >= 0 && probe->row >= 0 && probe->col < grid_->ColCount() && probe->row < grid_->RowCount()) {
            TRect r = grid_->CellRect(probe->col, probe->row);
            // CellRect counts from the client area, while the probe wants a position in the whole
            // window, so the offset of the client area is added. A cell at 65, 25 in a client that
            // starts at 2, 2 is reported at 67, 27.
            RECT client = grid_->client_area();
            if (r.Width() > 0 && r.Height() > 0)
                probe->rect = QRect(r.Left + client.left, r.Top + client.top, r.Width(), r.Height());
        }
        return true;
    }

private:
    TCustomGrid* grid_;
};

bool InRect(const TGridRect& r, int col, int row)
{
    // The right and bottom bounds belong to the range, so a range with Left equal to Right still
    // covers one column.
    return col >= r.Left && col <= r.Right && row >= r.Top && row <= r.Bottom;
}

} // namespace

// In-place editor ---------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* owner) : TCustomEdit(owner)
{
    // Starts hidden because GridUpdateEditor takes a hidden editor as one whose text must be
    // loaded.
    SetVisible(false);
    SetBorderStyle(bsNone);
}

// Keys that leave the cell go to the grid, the others, such as Left and Right, stay with the text.
// Setting key to 0 marks it as used up. Until GridUpdateEditor has set grid_, the control acts as
// a plain edit.
void TInplaceEdit::KeyDown(WORD& key, TShiftState shift)
{
    if (grid_) {
        switch (key) {
        case VK_ESCAPE:
            // Hiding the editor writes its text back to the cell, so the text from before the edit
            // has to be restored first; Escape then stores the old value again.
            SetText(original_);
            grid_->HideEditor();
            key = 0;
            return;
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            grid_->KeyDown(key, shift);
            key = 0;
            return;
        case VK_TAB:
            // Tab moves between cells only with goTabs; without it the key takes the ordinary path
            // of an edit control.
            if (grid_->Options() & goTabs) {
                grid_->KeyDown(key, shift);
                key = 0;
                return;
            }
            break;
        default: break;
        }
    }
    TCustomEdit::KeyDown(key, shift);
}

void TInplaceEdit::KeyPress(wchar_t& key)
{
    // Enter is the grid's to handle, and clearing the key keeps the carriage return out of the
    // text.
    if (grid_ && key == L'\r') {
        grid_->KeyPress(key);
        key = 0;
        return;
    }
    TCustomEdit::KeyPress(key);
}

// Grid ------------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner)
{
    // No click events from the control layer: the grid raises its own
    // double-click from the press and its click when the current cell moves.
    SetControlStyle(csCaptureMouse | csOpaque | csDoubleClicks);
    // The grid keeps the window colour below instead of taking over that of its parent.
    SetParentColor(false);
    SetColor(clWindow);
    SetTabStop(true);
    TCustomControl::SetBorderStyle(bsSingle);
    SetBounds(Left(), Top(), 320, 120);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::SetFixedColor(TColor value)
{
    if (value == FFixedColor)
        return;
    FFixedColor = value;
    InvalidateGrid();
}

void TCustomGrid::SetDefaultDrawing(bool value)
{
    if (value == FDefaultDrawing)
        return;
    FDefaultDrawing = value;
    InvalidateGrid();
}

void TCustomGrid::SetScrollBars(TScrollStyle value)
{
    if (value == FScrollBars)
        return;
    FScrollBars = value;
    // Without a window this does nothing; CreateHandle calls UpdateScrollBars again, so a style
    // set early still takes effect.
    UpdateScrollBars();
}

// Invalidates the visible part of the cell only. For a cell scrolled out of view BoxRect gives an
// empty rectangle, which GridInvalidateRect drops.
void TCustomGrid::InvalidateCell(int ACol, int ARow) { GridInvalidateRect(BoxRect(ACol, ARow, ACol, ARow)); }

void TCustomGrid::InvalidateRow(int ARow) { GridInvalidateRect(BoxRect(0, ARow, ColCount() - 1, ARow)); }

void TCustomGrid::InvalidateCol(int ACol) { GridInvalidateRect(BoxRect(ACol, 0, ACol, RowCount() - 1)); }

void TCustomGrid::InvalidateGrid() { GridInvalidate(); }

// The bars lie inside the client area as child widgets, so a shown one is subtracted here. The
// layout, the scroll ranges and the hit tests of the model would otherwise count cells that are
// covered by a bar. The result never drops below 0.
int TCustomGrid::GridClientWidth() const
{
    auto* self = const_cast<TCustomGrid*>(this);
    int width = self->ClientWidth();
    if (BarShown(SB_VERT))
        width -= FBars[SB_VERT]->width();
    return std::max(width, 0);
}

int TCustomGrid::GridClientHeight() const
{
    auto* self = const_cast<TCustomGrid*>(this);
    int height = self->ClientHeight();
    if (BarShown(SB_HORZ))
        height -= FBars[SB_HORZ]->height();
    return std::max(height, 0);
}

void TCustomGrid::GridInvalidate()
{
    if (HandleAllocated())
        Invalidate();
}

void TCustomGrid::GridInvalidateRect(const TRect& rect)
{
    // An empty rectangle means that nothing of the range shows, and without a window there is
    // nothing to repaint.
    if (!HandleAllocated() || rect.IsEmpty())
        return;
    RECT r = rect;
    InvalidateRect(Handle(), &r, FALSE);
}

void TCustomGrid::GridClick() { Click(); }

void TCustomGrid::GridDblClick() { DblClick(); }

void TCustomGrid::GridFocus()
{
    // A grid that already has the focus is left alone, so a press does not set it a second time.
    if (CanFocus() && !Focused())
        SetFocus();
}

unsigned TCustomGrid::ToGridShift(TShiftState shift)
{
    unsigned s = 0;
    if (shift.Contains(ssShift))
        s |= gssShift;
    if (shift.Contains(ssCtrl))
        s |= gssCtrl;
    if (shift.Contains(ssAlt))
        s |= gssAlt;
    if (shift.Contains(ssDouble))
        s |= gssDouble;
    return s;
}

// The grid is passed as owner, so the editor lives as long as the grid unless it is freed earlier.
// GridUpdateEditor calls this once, the first time an editor is needed, and sets the parent
// itself.
TInplaceEdit* TCustomGrid::CreateEditor() { return new TInplaceEdit(this); }

void TCustomGrid::PlaceEditor()
{
    if (!FInplaceEdit)
        return;
    TRect r = CellRect(Col(), Row());
    if (r.IsEmpty()) {
        // A cell out of view has an empty rectangle, and the editor is parked left of the client
        // area, at -10 for a width of 0. It is moved and not hidden because a hidden editor would
        // lose the focus, and the next show would load the cell text over what was typed.
        FInplaceEdit->SetBounds(-r.Width() - 10, 0, 1, 1);
        return;
    }
    FInplaceEdit->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// Showing loads the cell text, places the editor and selects everything; hiding writes the text
// back through SetEditText. The editor remembers its own cell in col_ and row_, so the text goes
// to the cell it was loaded from even when the current cell has moved on by then.
void TCustomGrid::GridUpdateEditor(bool show)
{
    if (show) {
        if (!FInplaceEdit) {
            FInplaceEdit = CreateEditor();
            FInplaceEdit->grid_ = this;
            FInplaceEdit->SetParent(this);
        }
        // The text is loaded only for another cell or a hidden editor. A repeated call for the
        // same cell just places the editor again and keeps what has been typed.
        if (FInplaceEdit->col_ != Col() || FInplaceEdit->row_ != Row() || !FInplaceEdit->Visible()) {
            FInplaceEdit->col_ = Col();
            FInplaceEdit->row_ = Row();
            FInplaceEdit->original_ = GetEditText(Col(), Row());
            FInplaceEdit->SetText(FInplaceEdit->original_);
        }
        PlaceEditor();
        // Below any editor control a derived grid placed over the cell, and
        // focused only when the grid itself has the focus.
        FInplaceEdit->SendToBack();
        FInplaceEdit->Show();
        if (Focused() && FInplaceEdit->CanFocus())
            FInplaceEdit->SetFocus();
        FInplaceEdit->SelectAll();
        return;
    }
    if (!FInplaceEdit || !FInplaceEdit->Visible())
        return;
    // Cell and focus are read before the editor is hidden: the fields are reset to -1 just below,
    // and a hidden control no longer has the focus.
    int col = FInplaceEdit->col_;
    int row = FInplaceEdit->row_;
    bool hadFocus = FInplaceEdit->Focused();
    FInplaceEdit->col_ = -1;
    FInplaceEdit->row_ = -1;
    FInplaceEdit->Hide();
    // The counts may have shrunk while the editor was open, so text for a cell that is gone is
    // dropped.
    if (col >= 0 && row >= 0 && col < ColCount() && row < RowCount())
        SetEditText(col, row, FInplaceEdit->Text());
    if (hadFocus && CanFocus())
        SetFocus();
}

// The editor has to follow its cell when the grid scrolls. An override in a derived grid must call
// this one, or an open editor stays where it was.
void TCustomGrid::TopLeftChanged()
{
    if (FInplaceEdit && FInplaceEdit->Visible())
        PlaceEditor();
}

void TCustomGrid::ColWidthsChanged()
{
    if (FInplaceEdit && FInplaceEdit->Visible())
        PlaceEditor();
}

void TCustomGrid::RowHeightsChanged()
{
    if (FInplaceEdit && FInplaceEdit->Visible())
        PlaceEditor();
}

// Scroll bars --------------------------------------------------------------------

bool TCustomGrid::BarShown(int bar) const { return FBars[bar] && !FBars[bar]->isHidden(); }

// The window must exist first, since the probe filter and both bars become its children.
// UpdateScrollBars comes last because it touches both bars and needs them created.
void TCustomGrid::CreateHandle()
{
    TCustomControl::CreateHandle();
    Handle()->installEventFilter(new CellProbeAnswer(this, Handle()));
    for (int bar : {SB_HORZ, SB_VERT}) {
        auto* sb = new QScrollBar(bar == SB_VERT ? Qt::Vertical : Qt::Horizontal, Handle());
        // Qt shows a child together with its parent unless it was hidden explicitly. BarShown asks
        // isHidden and not isVisible, so its answer is right even before the window itself is on
        // screen.
        sb->hide();
        // A click on a bar must not take the focus from the grid or its editor.
        sb->setFocusPolicy(Qt::NoFocus);
        QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [this, bar](int action) {
            ScrollBarAction(bar, action);
        });
        QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [this, bar] {
            // The release of the thumb is not a slider action, so -1 stands for it; the Qt action
            // codes start at 0.
            ScrollBarAction(bar, -1);
        });
        FBars[bar] = sb;
    }
    UpdateScrollBars();
}

void TCustomGrid::DestroyHandle()
{
    // The bars are children of the window and go with it.
    FBars[SB_HORZ] = nullptr;
    FBars[SB_VERT] = nullptr;
    // With the pointers already null, BarShown answers false and UpdateScrollBars returns early if
    // the base class asks for sizes while it takes the window down.
    TCustomControl::DestroyHandle();
}

void TCustomGrid::GridScrollBarsChanged() { UpdateScrollBars(); }

// Decides which bars show, places them and copies the scroll ranges into them. Showing a bar can
// resize things and lead back here, so FUpdatingBars turns nested calls away until the bars are
// consistent.
void TCustomGrid::UpdateScrollBars()
{
    if (!HandleAllocated() || !FBars[SB_VERT] || FUpdatingBars)
        return;
    FUpdatingBars = true;
    int extent = Handle()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Showing one bar narrows the client and may call for the other.
    for (int pass = 0; pass < 2; ++pass) {
        for (int bar : {SB_HORZ, SB_VERT}) {
            bool allowed = FScrollBars == ssBoth || (bar == SB_VERT ? FScrollBars == ssVertical : FScrollBars == ssHorizontal);
            // Each setVisible changes the client size that ScrollRange works with. In the first
            // pass the horizontal bar is judged before the vertical one is known; if the vertical
            // bar then appears, the second pass judges the horizontal one again with the narrower
            // client.
            FBars[bar]->setVisible(allowed && ScrollRange(bar).Visible);
        }
    }
    int width = ClientWidth();
    int height = ClientHeight();
    bool vert = BarShown(SB_VERT);
    bool horz = BarShown(SB_HORZ);
    // When both bars show, each is shortened by the thickness of the other, so they do not overlap
    // in the corner.
    FBars[SB_VERT]->setGeometry(width - extent, 0, extent, height - (horz ? extent : 0));
    FBars[SB_HORZ]->setGeometry(0, height - extent, width - (vert ? extent : 0), extent);
    for (int bar : {SB_HORZ, SB_VERT}) {
        TGridScrollRange r = ScrollRange(bar);
        QScrollBar* sb = FBars[bar];
        // Values set here come from the grid, so Qt must not report them as if the user had moved
        // the bar.
        QSignalBlocker block(sb);
        // The Win32 maximum counts the page, the Qt maximum is the last position of the thumb.
        // With Min 0, Max 99 and Page 10 the bar runs from 0 to 90. The lower limit keeps the
        // range valid when everything fits.
        sb->setRange(r.Min, std::max(r.Min, r.Max - r.Page + 1));
        sb->setPageStep(std::max(1, r.Page));
        sb->setSingleStep(1);
        // A thumb held by the user stays under the mouse; its position is settled on release.
        if (!sb->isSliderDown())
            sb->setValue(r.Pos);
    }
    FUpdatingBars = false;
    // A narrower client may leave the scrolled position past its end.
    MoveTopLeft(LeftCol(), TopRow());
}

// Turns a Qt action into the matching Win32 scroll code and sends it as a message, so a bar takes
// the same path through WndProc as a scroll message from elsewhere.
void TCustomGrid::ScrollBarAction(int bar, int action)
{
    QScrollBar* sb = FBars[bar];
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    case -1: code = SB_THUMBPOSITION; break;
    default: return;
    }
    // Qt moves the slider position before it reports the action and sets the value only
    // afterwards, so this is already the position asked for.
    int pos = sb->sliderPosition();
    Perform(bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
    // The bar shows where the grid went, not where the action would have put it.
    if (code != SB_THUMBTRACK || (Options() & goThumbTracking)) {
        // The pointer is looked up again because handling the message may have destroyed the
        // window and its bars. While the thumb is dragged without goThumbTracking, this step is
        // skipped, so the thumb stays where the user holds it.
        if (FBars[bar])
            FBars[bar]->setSliderPosition(ScrollRange(bar).Pos);
    }
}

// Messages and input -------------------------------------------------------------

void TCustomGrid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(message.Msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(message.WParam),
               static_cast<short>(HIWORD(message.WParam)));
        message.Result = 0;
        return;
    case WM_TIMER:
        // The timer counts only while a drag is going on; a tick that arrives after the drag has
        // ended goes to the base class.
        if (message.WParam == kDragTimer && (GridState() == gsSelecting || GridState() == gsRowMoving ||
                                             GridState() == gsColMoving)) {
            DragScroll();
            return;
        }
        break;
    case WM_GETDLGCODE:
        message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS | ((Options() & goTabs) ? DLGC_WANTTAB : 0);
        return;
    case WM_CHAR: {
        WPARAM ch = message.WParam;
        // Backspace (8) and the characters from 32 to 255 open the editor. Enter (13) and Escape
        // (27) fall outside and go on to the base class.
        if ((Options() & goEditing) && (ch == 8 || (ch >= 32 && ch <= 255))) {
            // A typed character opens the editor and goes into it.
            ShowEditor();
            // The editor may have refused to open, hence the check. When it opens, all of its text
            // is selected, so the typed character replaces the old contents. The message counts as
            // handled either way.
            if (FInplaceEdit && FInplaceEdit->Visible())
                FInplaceEdit->Perform(WM_CHAR, ch, message.LParam);
            message.Result = 0;
            return;
        }
        break;
    }
    default: break;
    }
    TCustomControl::WndProc(message);
    // The base class handles the message first, so the bars are laid out for the new size. A focus
    // change repaints the current cell because Paint draws it differently with and without the
    // focus.
    if (message.Msg == WM_SIZE)
        UpdateScrollBars();
    else if (message.Msg == WM_SETFOCUS || message.Msg == WM_KILLFOCUS)
        InvalidateCell(Col(), Row());
}

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    GridButton b = Button == mbLeft ? GridButton::Left : Button == mbRight ? GridButton::Right : GridButton::Middle;
    FHitTest = TPoint(X, Y);
    GridMouseDown(b, ToGridShift(Shift), X, Y);
    // The press decides in GridMouseDown whether a drag begins, so the state is read only after
    // it. Sizing gets no timer, since only selecting and moving scroll the grid.
    TGridState state = GridState();
    if (HandleAllocated() && (state == gsSelecting || state == gsRowMoving || state == gsColMoving))
        SetTimer(Handle(), kDragTimer, 60, nullptr);
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::DragScroll()
{
    // A drag held outside the cells scrolls one row or column toward the mouse.
    POINT p{};
    // A timer tick carries no mouse position, so the cursor is asked for and converted to client
    // coordinates.
    GetCursorPos(&p);
    TPoint c = ScreenToClient(TPoint(p.x, p.y));
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int left = LeftCol();
    int top = TopRow();
    if (c.y < info.Vert.FixedBoundary)
        --top;
    else if (c.y >= info.Vert.GridExtent)
        ++top;
    // A row move has only a vertical target, so it does not scroll sideways.
    if (GridState() != gsRowMoving) {
        if (c.x < info.Horz.FixedBoundary)
            --left;
        else if (c.x >= info.Horz.GridExtent)
            ++left;
    }
    MoveTopLeft(left, top);
    // The point is pulled back into the scrollable area so that the drag finds a cell at its edge.
    // With a fixed boundary of 25 and a height of 200, a mouse at y 260 scrolls one row down and
    // is then treated as y 199.
    GridMouseMove(0, std::clamp<int>(c.x, info.Horz.FixedBoundary, std::max(0, info.Horz.GridExtent - 1)),
                  std::clamp<int>(c.y, info.Vert.FixedBoundary, std::max(0, info.Vert.GridExtent - 1)));
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y)
{
    FHitTest = TPoint(X, Y);
    GridMouseMove(ToGridShift(Shift), X, Y);
    // The cursor changes only between drags; during one it keeps the shape it had at the press.
    // The hit test is the one for sizing borders, so the split cursor shows where a press would
    // size.
    if (HandleAllocated() && GridState() == gsNormal) {
        TGridDrawInfo info;
        TGridState state = gsNormal;
        int index = -1, pos = 0, ofs = 0;
        CalcSizingState(X, Y, state, index, pos, ofs, info);
        if (state == gsColSizing)
            Handle()->setCursor(Qt::SplitHCursor);
        else if (state == gsRowSizing)
            Handle()->setCursor(Qt::SplitVCursor);
        else
            Handle()->unsetCursor();
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    GridButton b = Button == mbLeft ? GridButton::Left : Button == mbRight ? GridButton::Right : GridButton::Middle;
    GridMouseUp(b, ToGridShift(Shift), X, Y);
    if (HandleAllocated())
        KillTimer(Handle(), kDragTimer);
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // The owner's wheel events first; otherwise the current row moves a row a notch.
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // A notch is 120 units, so 240 gives 2. Fine wheels send less, and a delta of 40 or -40, which
    // divides to 0, still counts as one notch in its direction.
    int notches = WheelDelta / WHEEL_DELTA;
    if (notches == 0 && WheelDelta != 0)
        notches = WheelDelta > 0 ? 1 : -1;
    GridMouseWheel(notches);
    return true;
}

void TCustomGrid::KeyDown(WORD& Key, TShiftState Shift)
{
    // The base class goes first, so a key handler can set Key to 0 and keep the grid from acting
    // on it.
    TCustomControl::KeyDown(Key, Shift);
    if (Key != 0)
        GridKeyDown(Key, ToGridShift(Shift));
}

void TCustomGrid::KeyPress(wchar_t& Key)
{
    TCustomControl::KeyPress(Key);
    if (Key != 0)
        GridKeyPress(Key);
}

// Painting ---------------------------------------------------------------------

void TCustomGrid::Paint()
{
    TCanvas* canvas = Canvas();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridAxisDrawInfo& horz = info.Horz;
    const TGridAxisDrawInfo& vert = info.Vert;
    bool focused = Focused();
    TGridRect sel = Selection();
    TGridOptions options = Options();
    int right = std::min(horz.GridBoundary, horz.GridExtent);
    int bottom = std::min(vert.GridBoundary, vert.GridExtent);

    // Draws the cells from col0 and row0 on, starting at x0, y0 and stopping at x1 or y1. Hidden
    // cells take neither room nor a line: widths 64, 64, -1, 64 with lines of 1 put the visible
    // cells at 0, 65 and 130.
    auto region = [&](int col0, int row0, int x0, int y0, int x1, int y1) {
        int y = y0;
        for (int r = row0; r < RowCount() && y < y1; ++r) {
            int h = RowHeights(r);
            if (h < 0)
                continue;
            int x = x0;
            for (int c = col0; c < ColCount() && x < x1; ++c) {
                int w = ColWidths(c);
                if (w < 0)
                    continue;
                TRect rect(x, y, x + w, y + h);
                TGridDrawState state = 0;
                if (c < FixedCols() || r < FixedRows()) {
                    state |= gdFixed;
                } else {
                    if (focused && c == Col() && r == Row())
                        state |= gdFocused;
                    if (InRect(sel, c, r))
                        state |= gdSelected;
                }
                if (FDefaultDrawing) {
                    // A focused cell looks unselected, so that it stands out in the selection,
                    // unless goDrawFocusSelected or goRowSelect is set. TStringGrid::DrawCell
                    // repeats this rule for the text colour; the two must agree or the text may be
                    // unreadable on its background.
                    bool plainFocus = (state & gdFocused) && !(options & (goDrawFocusSelected | goRowSelect));
                    TColor back = (state & gdFixed)                      ? FFixedColor
                                  : ((state & gdSelected) && !plainFocus) ? clHighlight
                                                                          : Color();
                    canvas->Brush()->SetStyle(bsSolid);
                    canvas->Brush()->SetColor(back);
                    canvas->FillRect(rect);
                }
                DrawCell(c, r, rect, state);
                // The focus rectangle comes after DrawCell, or the cell's own drawing would cover
                // it. With goRowSelect the whole row is marked, so no single cell gets one.
                if (FDefaultDrawing && (state & gdFocused) && !(options & goRowSelect)) {
                    canvas->Brush()->SetColor(Color());
                    canvas->DrawFocusRect(rect);
                }
                x += w + horz.EffectiveLineWidth;
            }
            y += h + vert.EffectiveLineWidth;
        }
    };
    // The four parts are the fixed corner, the fixed rows above the scrolled columns, the fixed
    // columns beside the scrolled rows, and the scrollable cells. Only an axis that scrolls starts
    // at LeftCol or TopRow.
    region(0, 0, 0, 0, horz.FixedBoundary, vert.FixedBoundary);
    region(LeftCol(), 0, horz.FixedBoundary, 0, horz.GridBoundary, vert.FixedBoundary);
    region(0, TopRow(), 0, vert.FixedBoundary, horz.FixedBoundary, vert.GridBoundary);
    region(LeftCol(), TopRow(), horz.FixedBoundary, vert.FixedBoundary, horz.GridBoundary, vert.GridBoundary);

    // Grid lines fill the pixels between the cells.
    auto fill = [&](int l, int t, int r, int b, TColor color) {
        if (r <= l || b <= t)
            return;
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(color);
        canvas->FillRect(TRect(l, t, r, b));
    };
    auto lines = [&](const TGridAxisDrawInfo& axis, bool vertical) {
        int lw = axis.EffectiveLineWidth;
        if (lw == 0)
            return;
        unsigned fixedBit = vertical ? goFixedVertLine : goFixedHorzLine;
        unsigned dataBit = vertical ? goVertLine : goHorzLine;
        const TGridAxisDrawInfo& across = vertical ? vert : horz;
        int acrossEnd = vertical ? bottom : right;
        auto one = [&](int pos, bool fixedCell) {
            // The part across the fixed cells of the other axis, then the rest.
            if (options & fixedBit)
                vertical ? fill(pos, 0, pos + lw, across.FixedBoundary, kFixedLineColor)
                         : fill(0, pos, across.FixedBoundary, pos + lw, kFixedLineColor);
            // The line after a data column has two parts with separate options: goFixedVertLine
            // draws it through the fixed rows, goVertLine below them. With only the first set, the
            // headings keep their separators while the data has none. The line after a fixed
            // column follows goFixedVertLine for its whole length.
            bool drawn = fixedCell ? (options & fixedBit) : (options & dataBit);
            if (drawn)
                vertical ? fill(pos, across.FixedBoundary, pos + lw, acrossEnd, fixedCell ? kFixedLineColor : kLineColor)
                         : fill(across.FixedBoundary, pos, acrossEnd, pos + lw, fixedCell ? kFixedLineColor : kLineColor);
        };
        int pos = 0;
        for (int i = 0; i < axis.FixedCellCount; ++i) {
            if (axis.GetExtent(i) < 0)
                continue;
            pos += axis.GetExtent(i);
            one(pos, true);
            pos += lw;
        }
        // Cells scrolled out of view are skipped, so the first scrollable cell in view starts
        // right at the end of the fixed ones.
        pos = axis.FixedBoundary;
        for (int i = axis.FirstGridCell; i < axis.GridCellCount && pos < axis.GridExtent; ++i) {
            if (axis.GetExtent(i) < 0)
                continue;
            pos += axis.GetExtent(i);
            one(pos, false);
            pos += lw;
        }
    };
    lines(horz, true);
    lines(vert, false);

    // What lies beyond the cells.
    int width = horz.GridExtent;
    int height = vert.GridExtent;
    // The control is declared opaque, so the area without cells has to be painted here too. The
    // strip on the right takes the full height and the one below ends where it begins, so they do
    // not overlap.
    fill(right, 0, width, height, Color());
    fill(0, bottom, right, height, Color());

    // The line that shows where a drag ends.
    switch (GridState()) {
    case gsColSizing: fill(SizingPos(), 0, SizingPos() + 1, bottom, clBlack); break;
    case gsRowSizing: fill(0, SizingPos(), right, SizingPos() + 1, clBlack); break;
    case gsColMoving:
    case gsRowMoving: {
        bool cols = GridState() == gsColMoving;
        TRect target = CellRect(cols ? MovePos() : Col(), cols ? Row() : MovePos());
        // A column dragged to the right lands behind its target, so dragging column 2 to 4 marks
        // the right edge of 4. Dragged from 2 to 1, it lands before the target and the left edge
        // of 1 is marked. The mark is three pixels wide, centred on the border.
        bool after = MovePos() > MoveIndex();
        if (cols) {
            int x = after ? target.Right : target.Left - 1;
            fill(x - 1, 0, x + 2, bottom, kMoveLineColor);
        } else {
            int y = after ? target.Bottom : target.Top - 1;
            fill(0, y - 1, right, y + 2, kMoveLineColor);
        }
        break;
    }
    default: break;
    }
}

// Draw grid -----------------------------------------------------------------------

bool TCustomDrawGrid::SelectCell(int ACol, int ARow)
{
    // Without a handler every cell can be selected; a handler refuses one by setting can to false.
    bool can = true;
    if (OnSelectCell)
        OnSelectCell(this, ACol, ARow, can);
    return can;
}

void TCustomDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (OnDrawCell)
        OnDrawCell(this, ACol, ARow, ARect, AState);
}

void TCustomDrawGrid::TopLeftChanged()
{
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged)
        OnTopLeftChanged(this);
}

void TCustomDrawGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    if (OnColumnMoved)
        OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(int FromIndex, int ToIndex)
{
    if (OnRowMoved)
        OnRowMoved(this, FromIndex, ToIndex);
}

std::wstring TCustomDrawGrid::GetEditText(int ACol, int ARow)
{
    std::wstring value;
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TCustomDrawGrid::SetEditText(int ACol, int ARow, const std::wstring& Value)
{
    if (OnSetEditText)
        OnSetEditText(this, ACol, ARow, Value);
}

// String grid -----------------------------------------------------------------------

std::wstring TStringGrid::Cells(int ACol, int ARow) const
{
    // FCells holds only the cells that were written. Reading uses find, since operator[] would add
    // an entry for each cell that is merely painted.
    auto it = FCells.find({ACol, ARow});
    return it == FCells.end() ? std::wstring() : it->second.text;
}

void TStringGrid::SetCells(int ACol, int ARow, const std::wstring& value)
{
    FCells[{ACol, ARow}].text = value;
    InvalidateCell(ACol, ARow);
}

TObject* TStringGrid::Objects(int ACol, int ARow) const
{
    auto it = FCells.find({ACol, ARow});
    return it == FCells.end() ? nullptr : it->second.object;
}

// Nothing is repainted, because the grid's own drawing uses only the text of a cell.
void TStringGrid::SetObjects(int ACol, int ARow, TObject* value) { FCells[{ACol, ARow}].object = value; }

void TStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState)
{
    if (DefaultDrawing()) {
        TCanvas* canvas = Canvas();
        // The font is set again for each cell, because the highlight colour below may have been
        // applied for the one before.
        canvas->SetFont(*Font());
        bool plainFocus = (AState & gdFocused) && !(Options() & (goDrawFocusSelected | goRowSelect));
        if ((AState & gdSelected) && !plainFocus)
            canvas->Font()->SetColor(clHighlightText);
        canvas->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, Cells(ACol, ARow));
    }
    // The event comes last, so a handler can draw over the text. With DefaultDrawing off, the
    // handler has the whole cell to itself.
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

std::wstring TStringGrid::GetEditText(int ACol, int ARow)
{
    // The stored text is the starting value, which the handler may replace before it reaches the
    // editor.
    std::wstring value = Cells(ACol, ARow);
    if (OnGetEditText)
        OnGetEditText(this, ACol, ARow, value);
    return value;
}

void TStringGrid::SetEditText(int ACol, int ARow, const std::wstring& Value)
{
    // The text is stored before the event, so a handler that reads Cells already sees the new
    // value.
    SetCells(ACol, ARow, Value);
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

// Renumbers the keys after a column or row has moved. Moving column 1 to 3 turns 1 into 3, 2 into
// 1 and 3 into 2. The result is built in a second map, since keys in a map cannot change and a
// cell moved in place could overwrite one not yet handled.
void TStringGrid::MoveCells(bool columns, int from, int to)
{
    std::map<std::pair<int, int>, Cell> moved;
    for (auto& [key, cell] : FCells) {
        auto [c, r] = key;
        if (columns)
            c = MovedIndex(c, from, to);
        else
            r = MovedIndex(r, from, to);
        moved[{c, r}] = std::move(cell);
    }
    FCells = std::move(moved);
}

void TStringGrid::ColumnMoved(int FromIndex, int ToIndex)
{
    // Cells are renumbered before the event, so a handler finds the texts at their new indexes.
    MoveCells(true, FromIndex, ToIndex);
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(int FromIndex, int ToIndex)
{
    MoveCells(false, FromIndex, ToIndex);
    TDrawGrid::RowMoved(FromIndex, ToIndex);
}
