// Mouse and keyboard input of the schedule plan: selection, dragging works
// and links, column sizing and moving, panning, context menus and the
// auto-scroll while a link is drawn. The plan changes no data itself: it
// reports finished gestures to its owner.
#include "qd/grids/plan.h"

#include "platform/vcl/grid_model.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "platform/win/keyboard.h"
#include "qd/drawing.h"
#include "qd/file_utils.h"
#include "qd/grids/plan_calendar.h"

#include <algorithm>
#include <cstdlib>

namespace QD {

// Makes a row and column current and scrolls the row into view. The owner is asked first and can
// refuse, in which case nothing changes. A null column stands for the calendar side of the row and
// is reported as -1.
bool TPlan::SelectCell(TRow* row, TColumn* column)
{
    if (OnSelectCell && !OnSelectCell(this, row ? row->Index : -1, column ? column->Index() : -1))
        return false;
    InvalidateRow(current_row_, false);
    current_row_ = row;
    current_column_ = column;
    if (row) {
        // Rows.Last is treated as already out of view. A row above the window becomes the first
        // one. A row below lands near the bottom: with First 10 and Last 20, row 25 asks for
        // position 16.
        if (row->Index < Rows.First)
            Rows.Scroll(SB_THUMBTRACK, row->Index);
        else if (row->Index < Rows.Last)
            InvalidateRow(row, false);
        else
            Rows.Scroll(SB_THUMBTRACK, row->Index + Rows.First - Rows.Last + 1);
    }
    InvalidateColumns();
    InvalidatePlan();
    return true;
}

// Selects a work, or clears the selection when given null. A refusal by the owner leaves
// selected_work_ as it was, so callers that need the result compare selected_work_ afterwards.
bool TPlan::SelectWork(TWork* work)
{
    if (OnSelectWork && !OnSelectWork(this, work))
        return false;
    InvalidateWork(selected_work_);
    selected_work_ = work;
    if (work) {
        // A work wholly outside the visible days is scrolled to. With days 100 to 130 shown, a
        // work starting on day 150 asks for position 121.
        if (work->Stop < Days.First)
            Days.Scroll(SB_THUMBTRACK, work->Stop - 1);
        else if (work->Start > Days.Last)
            Days.Scroll(SB_THUMBTRACK, work->Start + Days.First - Days.Last + 1);
        else
            InvalidatePlan();
    }
    // The links are told even when the selection was cleared, so that they follow the work.
    Links.Select(selected_work_);
    return true;
}

void TPlan::unselect_work()
{
    // The check spares the owner an OnSelectWork call when nothing is selected.
    if (selected_work_)
        SelectWork(nullptr);
}

// Moves the current row down by n, stopping at the last one: from row 7 of 10, a step of 5 ends at
// row 9. The work selection is dropped first because it belongs to the row being left.
void TPlan::MoveDown(int n)
{
    if (!current_row_ || current_row_->Index >= Rows.Count() - 1)
        return;
    unselect_work();
    SelectCell(Rows.Item(std::min(current_row_->Index + n, Rows.Count() - 1)), current_column_);
}

void TPlan::MoveUp(int n)
{
    if (!current_row_ || current_row_->Index == 0)
        return;
    unselect_work();
    SelectCell(Rows.Item(std::max(current_row_->Index - n, 0)), current_column_);
}

// Opens one of the plan's context menus at a client position. MouseDown uses 0 for a work, 1 for a
// link button, 2 for a free day in a row, 3 for the header's day line and 4 for a column cell. A
// read-only plan shows none.
void TPlan::PopupAt(int index, int x, int y, bool mark)
{
    if (ReadOnly)
        return;
    // The surroundings are repainted so that the pin set by MouseDown appears with the menu.
    if (mark)
        InvalidateAround(TPoint(x, y), 2 * Days.DayWidth);
    if (TPopupMenu* menu = popups_[index]) {
        TPoint screen = ClientToScreen(TPoint(x, y));
        menu->Popup(screen.x, screen.y);
    }
}

// Called on each mouse move near an edge. The first call starts the timer at 100 ms; later ones
// use the distance as the interval, so 30 pixels from the right edge gives 30 ms and anything
// under 10 gives 10 ms.
void TPlan::StartAutoScroll(int distance, bool forward, bool vertical)
{
    auto_scroll_forward_ = forward;
    auto_scroll_vertical_ = vertical;
    if (auto_scroll_timer_) {
        auto_scroll_timer_->SetInterval(static_cast<unsigned>(std::max(distance, 10)));
        return;
    }
    auto_scroll_timer_ = std::make_unique<TTimer>(nullptr);
    auto_scroll_timer_->SetInterval(100);
    auto_scroll_timer_->OnTimer = [this](TObject*) { auto_scroll_tick(); };
    auto_scroll_timer_->SetEnabled(true);
}

void TPlan::StopAutoScroll()
{
    auto_scroll_timer_.reset();
}

void TPlan::auto_scroll_tick()
{
    // A resting mouse sends no moves while the plan scrolls beneath it, so the link's end is
    // worked out again from the last known mouse position.
    link_day_ = XToDay(mouse_point_.x + Days.DayWidth / 2);
    link_row_ = YToRow(mouse_point_.y);
    TRange& range = auto_scroll_vertical_ ? static_cast<TRange&>(Rows) : static_cast<TRange&>(Days);
    // The line-up and line-down codes have the same values as line-left and line-right, so they
    // serve both ranges.
    range.Scroll(auto_scroll_forward_ ? SB_LINEDOWN : SB_LINEUP, 0);
}

// Abandons a gesture without reporting it. With the mode back at None, the later MouseUp finds
// nothing to finish.
void TPlan::cancel_drag()
{
    drag_mode_ = TDragMode::None;
    StopAutoScroll();
    InvalidateColumns();
    InvalidatePlan();
}

// Decides what a press begins. The tests run from the most specific target to the least: link
// buttons, column header, cells and works, the header's day line, the menu button, and finally
// panning. Branches that start a gesture return early so that the end of the method does not
// replace or cancel it.
void TPlan::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    pin_shown_ = false;
    HideCellHint();
    press_point_ = TPoint(x, y);
    if (marker_day_ != -1) {
        marker_day_ = -1;
        Invalidate();
    }
    if (CanFocus())
        SetFocus();
    // Pending input is accepted before the selection changes, since HideEditor reports it for the
    // current cell.
    HideEditor(true);
    TColumn* column = ColumnAt(x);
    TRow* row = RowAt(y);
    const int header = columns_->HeaderHeight;

    if (popups_[1]) {
        selected_link_ = LinkButtons.LinkAt(x, y);
        if (selected_link_) {
            PopupAt(1, x, y, false);
            TCustomControl::MouseDown(button, shift, x, y);
            return;
        }
    }
    if (button == mbLeft && column && y < header) {
        // A grip at a column's left edge sizes the column before it, so the first column has none.
        if (std::abs(x - column->Left) < 8 && column->Index() > 0) {
            drag_column_ = columns_->Item(column->Index() - 1);
            line_x_ = column->Left - 1;
            // The offset keeps the line at a constant distance from the pointer. With the edge at
            // 100 and a press at 103, the line is 99 and the offset -4, so moving to 150 puts the
            // line at 146.
            size_offset_ = column->Left - x - 1;
            drag_mode_ = TDragMode::ColumnSize;
            Invalidate();
            TCustomControl::MouseDown(button, shift, x, y);
            return;
        }
        if (std::abs(x - (column->Left + column->Width())) < 8) {
            drag_column_ = column;
            line_x_ = column->Left + column->Width() - 1;
            size_offset_ = line_x_ - x;
            drag_mode_ = TDragMode::ColumnSize;
            Invalidate();
            TCustomControl::MouseDown(button, shift, x, y);
            return;
        }
        // This may become a column move, but only once MouseMove sees more than 8 pixels of
        // travel.
        header_pressed_ = true;
    }

    TWork* work = nullptr;
    if (row) {
        bool toggle = false;
        if (button == mbLeft && column && column->DrawTree() && first_node_) {
            Smp_Node* node = row->Node;
            // A hit on the expand sign is worked out first, because such a click must not open the
            // cell's editor.
            toggle = node->first_child && !node->is_not_expandable() &&
                     tree_sign_hit(node, first_node_->depth, x - column->Left);
        }
        work = column ? nullptr : row->WorkAt(x);
        bool newly_selected = false;
        // The first click on a cell selects it; a click on the cell that is already current opens
        // the editor.
        if (row != current_row_ || column != current_column_)
            SelectCell(row, column);
        else if (column && !toggle)
            ShowEditor(row, column, 0);
        if (work != selected_work_)
            newly_selected = SelectWork(work);
        if (toggle) {
            row->Node->set_expanded(!row->Node->is_expanded());
            if (OnTreeSign)
                OnTreeSign(this, row->Node);
            // The tree is set again after the node's state changed, and the press ends here
            // without starting a drag.
            SetTree(first_node_);
            TCustomControl::MouseDown(button, shift, x, y);
            return;
        }
        if (button == mbRight && drag_mode_ == TDragMode::None) {
            if (work && work->Kind == 0 && popups_[0]) {
                PopupAt(0, x, y, false);
            } else if (column && popups_[4]) {
                PopupAt(4, x, y, false);
            } else if (!column && !work && popups_[2]) {
                marker_day_ = XToDay(x);
                // The pin needs a shown day and a row with a plain work; otherwise the marker is
                // dropped again.
                if (marker_day_ < Days.First) {
                    marker_day_ = -1;
                } else if (row->HasPlainWork()) {
                    // This is set before the menu opens, so that the repaint behind the menu
                    // already draws the pin.
                    pin_shown_ = true;
                    PopupAt(2, x, y, true);
                } else {
                    marker_day_ = -1;
                }
            }
        }
        if (button == mbLeft && !column) {
            TEdgeHit hit = row->HitWork(x, 1);
            // The comparison with selected_work_ keeps a work the owner refused to select from
            // being dragged.
            if (hit.Work && hit.Edge != 3 && !ReadOnly && selected_work_ == hit.Work) {
                // The press that selects a work can only move it. On a work already selected,
                // edges 0 and 1 start a link from its start or stop, and edge 2 moves it.
                if (newly_selected || hit.Edge == 2) {
                    grab_offset_ = x - DayToX(hit.Work->Start, false);
                    grab_offset_clamped_ = x - DayToX(hit.Work->Start, true);
                    day_offset_ = 0;
                    drag_mode_ = TDragMode::MoveWork;
                    InvalidateRow(row, true);
                } else {
                    link_type_ = hit.Edge;
                    // Both ends begin at the same place, and draw_drag_feedback draws no link
                    // until they differ.
                    link_start_row_ = link_row_ = row->Index;
                    link_start_day_ = link_day_ = hit.Edge == 1 ? hit.Work->Stop : hit.Work->Start;
                    link_snapped_ = false;
                    drag_mode_ = TDragMode::Link;
                    InvalidateAround(TPoint(x, y), 10);
                }
                TCustomControl::MouseDown(button, shift, x, y);
                return;
            }
            // The work under the pointer is remembered so that the press does not turn into
            // panning below.
            work = hit.Work;
        }
    } else if (!column && header / 2 < y && y < header && Days.Scale == 1 && x > columns_->Total) {
        if (popups_[3]) {
            marker_day_ = XToDay(x);
            PopupAt(3, x, y, false);
        }
        // The hover mode is kept, as the code below would replace it with panning or cancel it.
        if (drag_mode_ == TDragMode::DayHover) {
            TCustomControl::MouseDown(button, shift, x, y);
            return;
        }
    }
    if (!row && menu_button_rect_.Contains(TPoint(x, y))) {
        menu_button_pressed_ = true;
        InvalidateColumns();
    }
    if (button == mbLeft && !work && !column) {
        pan_first_ = Days.First;
        pan_x_ = x;
        drag_mode_ = TDragMode::Pan;
    } else if (drag_mode_ != TDragMode::None) {
        // A press that starts nothing ends a gesture still in progress, for instance a right click
        // during a left-button drag.
        cancel_drag();
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TPlan::MouseMove(TShiftState shift, int x, int y)
{
    mouse_point_ = TPoint(x, y);
    TColumn* column = ColumnAt(x);
    TRow* row = RowAt(y);
    const int header = columns_->HeaderHeight;
    switch (drag_mode_) {
    case TDragMode::None:
        // The column is looked up at the press point, since the pointer may already be over its
        // neighbour.
        if (header_pressed_ && column && std::abs(x - press_point_.x) > 8) {
            header_pressed_ = false;
            drag_column_ = ColumnAt(press_point_.x);
            target_column_ = nullptr;
            if (drag_column_) {
                line_x_ = drag_column_->Left;
                drag_mode_ = TDragMode::ColumnMove;
                Invalidate();
            }
            break;
        }
        if (LinkButtons.LinkAt(x, y)) {
            SetCursor(crHandPoint);
        } else if (!column && header / 2 < y && y < header) {
            SetCursor(crHandPoint);
            drag_mode_ = TDragMode::DayHover;
            // The move is handled again in the new mode. That branch either shows the label or
            // sets the mode back to None, so the call nests only once.
            MouseMove(shift, x, y);
            return;
        } else if (y < header && column) {
            bool near_left = std::abs(x - column->Left) < 8 && column->Index() > 0;
            bool near_right = std::abs(x - (column->Left + column->Width())) < 7;
            SetCursor(near_left || near_right ? crHSplit : crDefault);
        } else if (y >= header && row && !column) {
            TEdgeHit hit = row->HitWork(x, 1);
            SetCursor(hit.Edge == 0 || hit.Edge == 1 ? crHandPoint : hit.Edge == 2 ? crSizeWE : crDefault);
            HideCellHint();
        } else {
            SetCursor(crDefault);
            ShowCellHint(column, row);
        }
        break;
    case TDragMode::Link: {
        if (!selected_work_)
            break;
        TPoint anchor = selected_work_->AnchorPoint(link_type_ == 1 ? ltStop : ltStart);
        // The area of the old line is invalidated before the end moves and that of the new line
        // after it, so no trace remains.
        InvalidateBetween(anchor, TPoint(DayToX(link_day_, true), RowToY(link_row_) + Rows.RowHeight / 2));
        link_day_ = XToDay(x + Days.DayWidth / 2);
        link_row_ = YToRow(y);
        link_snapped_ = false;
        if (!column && row) {
            // Near a start or stop edge the end snaps to that exact day, and MouseUp later tests
            // the snapped day.
            TEdgeHit hit = row->HitWork(x, 2);
            if (hit.Work && (hit.Edge == 0 || hit.Edge == 1)) {
                link_day_ = hit.Edge == 1 ? hit.Work->Stop : hit.Work->Start;
                link_snapped_ = true;
            }
        }
        // Within 70 pixels of an edge, or over the columns or header, the plan scrolls. One
        // direction is chosen at a time, horizontal before vertical.
        if (x > client_width_ - 70)
            StartAutoScroll(client_width_ - x, true, false);
        else if (x < columns_->Total)
            StartAutoScroll(x - columns_->Total + 70, false, false);
        else if (y > client_height_ - 70)
            StartAutoScroll(client_height_ - y, true, true);
        else if (y < header)
            StartAutoScroll(y - header + 70, false, true);
        else {
            StopAutoScroll();
            InvalidateBetween(anchor, TPoint(DayToX(link_day_, true), RowToY(link_row_) + Rows.RowHeight / 2));
        }
        break;
    }
    case TDragMode::MoveWork:
        if (selected_work_) {
            // The grab offset is taken off first, so the work follows the point where it was
            // seized. If that gives day 15 for a work starting on day 12, the offset is 3.
            day_offset_ = XToDay(x + Days.DayWidth / (2 * Days.Step) - grab_offset_) - selected_work_->Start;
            InvalidateRow(current_row_, true);
        }
        break;
    case TDragMode::ColumnSize:
        InvalidateBetween(TPoint(line_x_ - 1, 0), TPoint(line_x_ + 1, client_height_));
        line_x_ = x + size_offset_;
        InvalidateBetween(TPoint(line_x_ - 1, 0), TPoint(line_x_ + 1, client_height_));
        break;
    case TDragMode::ColumnMove:
        if (column) {
            target_column_ = column;
            // The line shows where the column will land: behind the target when moving right, in
            // front of it when moving left. Column 1 dragged onto column 3 gets a line at column
            // 3's right edge.
            int line = drag_column_->Index() < column->Index() ? column->Left + column->Width() : column->Left;
            if (line != line_x_) {
                InvalidateBetween(TPoint(line_x_ - 2, 0), TPoint(line_x_ + 2, client_height_));
                line_x_ = line;
                InvalidateBetween(TPoint(line_x_ - 2, 0), TPoint(line_x_ + 2, client_height_));
            }
        }
        break;
    case TDragMode::DayHover:
        if (x > columns_->Total + Days.Margin && header / 2 < y && y < header) {
            hover_day_ = XToDay(x);
            int width = Days.DayWidth;
            int t = width < 10 ? 0 : width <= 13 ? 1 : 3;
            hover_text_ = NumberedLabels ? plan_day_number_label(hover_day_)
                                         : plan_week_label(StartDate, hover_day_, t, false);
            callout_color_ = clWhite;
        } else {
            drag_mode_ = TDragMode::None;
        }
        dirty_ = true;
        if (HandleAllocated()) {
            // Just the header beside the columns changes, so the rest of the window is not copied
            // again.
            RECT r{columns_->Total, 0, client_width_, header};
            InvalidateRect(Handle(), &r, FALSE);
        }
        break;
    case TDragMode::Pan: {
        // Both days are computed at the present scroll position, so their difference reflects the
        // pointer's travel. The plan moves two days per day dragged: 3 days to the left from First
        // 100 asks for 106.
        int d0 = XToDay(press_point_.x);
        int d1 = XToDay(x);
        if (d0 != d1)
            Days.Scroll(SB_THUMBTRACK, 2 * (d0 - d1) + pan_first_);
        break;
    }
    }
    TCustomControl::MouseMove(shift, x, y);
}

// Finishes the gesture by reporting it or changing the column, then resets the drag state. A work
// or link is not altered here; the owner does that in its handler.
void TPlan::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    StopAutoScroll();
    switch (drag_mode_) {
    case TDragMode::Link:
        if (TRow* row = RowAt(y)) {
            // The test uses the link's day instead of the pointer, so the edge the link visibly
            // snapped to is the one that counts. A link back to its own work is ignored.
            TEdgeHit hit = row->HitWork(DayToX(link_day_, false), 0);
            if (hit.Work && hit.Work != selected_work_ && (hit.Edge == 0 || hit.Edge == 1) && OnSetLink)
                OnSetLink(this, selected_work_, link_type_ == 1 ? ltStop : ltStart, hit.Work,
                          hit.Edge == 1 ? ltStop : ltStart);
        }
        break;
    case TDragMode::MoveWork:
        if (OnMoveWork && selected_work_ && day_offset_ != 0)
            OnMoveWork(this, selected_work_, day_offset_);
        break;
    case TDragMode::ColumnSize:
        if (drag_column_) {
            // The reverse of the line position set by MouseDown: a left edge of 100 and a line at
            // 179 give a width of 80, never less than MinWidth.
            drag_column_->SetWidth(std::max(line_x_ - drag_column_->Left + 1, columns_->MinWidth));
            Days.Update();
        }
        break;
    case TDragMode::ColumnMove:
        if (drag_column_ && target_column_)
            drag_column_->SetIndex(target_column_->Index());
        break;
    case TDragMode::DayHover:
        // The hover lasts until the mouse leaves the header's lower half.
        TCustomControl::MouseUp(button, shift, x, y);
        return;
    default:
        break;
    }
    drag_mode_ = TDragMode::None;
    drag_column_ = target_column_ = nullptr;
    InvalidateColumns();
    InvalidatePlan();
    if (menu_button_pressed_) {
        menu_button_pressed_ = false;
        InvalidateColumns();
        // The button works only if released over itself, so sliding off it cancels the press.
        if (menu_button_rect_.Contains(TPoint(x, y)))
            columns_->ShowColumnDialog();
    }
    header_pressed_ = false;
    TCustomControl::MouseUp(button, shift, x, y);
}

void TPlan::KeyPress(wchar_t& key)
{
    if (key == VK_ESCAPE && drag_mode_ != TDragMode::None)
        cancel_drag();
    TCustomControl::KeyPress(key);
}

// Moves the selection by keyboard and opens the editor for typed keys. The inherited handler runs
// first, so a key it sets to 0 does nothing here.
void TPlan::KeyDown(WORD& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    if (!current_row_)
        return;
    const int index = current_row_->Index;
    const int last = Rows.Count() - 1;
    switch (key) {
    case VK_PRIOR:
        if (index > 0) {
            unselect_work();
            // A page step keeps one row of overlap: with First 20 and Last 30, row 25 goes up to
            // 16, nine rows away. Page down mirrors this and goes to 34.
            SelectCell(Rows.Item(std::max(index + Rows.First - Rows.Last + 1, 0)), current_column_);
        }
        break;
    case VK_NEXT:
        if (index < last) {
            unselect_work();
            SelectCell(Rows.Item(std::clamp(Rows.Last + index - Rows.First - 1, 0, last)), current_column_);
        }
        break;
    case VK_END:
        if (index < last) {
            unselect_work();
            SelectCell(Rows.Item(last), current_column_);
        }
        break;
    case VK_HOME:
        if (index > 0) {
            unselect_work();
            SelectCell(Rows.Item(0), current_column_);
        }
        break;
    case VK_LEFT: {
        unselect_work();
        // From the calendar side the step goes to the last visible column; at the first column it
        // stays there.
        TColumn* column = current_column_ ? current_column_->PrevVisible(false) : columns_->LastVisible(false);
        if (!column)
            column = columns_->FirstVisible(false);
        SelectCell(current_row_, column);
        break;
    }
    case VK_RIGHT: {
        TColumn* column = current_column_ ? current_column_->NextVisible() : nullptr;
        TRow* row = current_row_;
        SelectCell(row, column);
        // Stepping right past the last column enters the calendar side and selects the row's first
        // work.
        if (!column && !row->Works.empty())
            SelectWork(&row->Works.front());
        break;
    }
    case VK_UP: MoveUp(1); break;
    case VK_DOWN: MoveDown(1); break;
    default: break;
    }
    // Typing on an editable cell opens its editor with the typed key.
    wchar_t typed = key_to_char(key);
    if (current_row_ && current_column_ && current_column_->Editor != etNone &&
        (key == VK_RETURN || (typed >= 32 && typed <= 255))) {
        ShowEditor(current_row_, current_column_, key);
        // The editor did not have the focus when the key was pressed, so the key is posted to it.
        // Enter merely opens it, and a boolean cell has no control to post to.
        if (active_editor_ && active_editor_->Visible() && key != VK_RETURN)
            post_key_press(active_editor_, key, shift);
    }
}

bool TPlan::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos)
{
    if (drag_mode_ == TDragMode::DayHover)
        drag_mode_ = TDragMode::None;
    int notches = wheelDelta / 120;
    if (qd_is_ctrl_down() || shift.Contains(ssCtrl)) {
        // With Ctrl the wheel moves through the days, forward meaning earlier. The editor stays
        // open, as it does for the horizontal scroll bar.
        Days.Scroll(SB_THUMBTRACK, Days.First - notches * Days.Step);
        return true;
    }
    HideEditor(true);
    // One notch is 120 units, so a delta of -240 moves the current row down by two.
    if (notches < 0) {
        MoveDown(-notches);
    } else if (notches > 0) {
        MoveUp(notches);
    }
    return true;
}

}  // namespace QD
