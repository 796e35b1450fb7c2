// Mouse, keyboard and wheel input of the owner-data grid, the selection
// events, row marks and the check-box and link cells.
#include "qd/grids/standard_grid.h"

#include "platform/win/accessibility.h"

#include "qd/file_utils.h"

#include <algorithm>

// Marks --------------------------------------------------------------------------------

void QD_standard_grid::markBitsResize(int count, bool shrinkToo)
{
    // FMarks holds one flag per row and FCheckCount the number of set flags, so the count has to
    // drop for each marked row that is cut off. With marks on rows 2 and 8, a resize from 10 to 6
    // rows takes the count from 2 to 1. A negative count is taken as 0, and without shrinkToo a
    // longer vector stays as it is.
    auto size = static_cast<std::size_t>(std::max(count, 0));
    if (size < FMarks.size()) {
        if (!shrinkToo)
            return;
        // Rows that no longer exist keep no marks.
        for (std::size_t r = size; r < FMarks.size(); ++r)
            if (FMarks[r])
                --FCheckCount;
    }
    // Added rows start unmarked, so growing leaves FCheckCount correct as it stands.
    FMarks.resize(size, false);
}

void QD_standard_grid::setUseChecks(bool value)
{
    // Turning the marks off keeps the stored flags, but getChecks then reports false for every
    // row.
    FUseChecks = value;
    markBitsResize(RowCount(), true);
}

bool QD_standard_grid::getChecks(int row) const
{
    // Rows outside the vector read as unmarked, so a row of -1 from a failed hit test may be
    // passed in.
    if (!FUseChecks || row < 0 || static_cast<std::size_t>(row) >= FMarks.size())
        return false;
    return FMarks[static_cast<std::size_t>(row)];
}

void QD_standard_grid::setChecks(int row, bool value)
{
    // Raises only the per-row event of checkRow; OnCheckChanged belongs to the methods that handle
    // a whole user action.
    if (FUseChecks)
        checkRow(row, value);
}

bool QD_standard_grid::checkRow(int row, bool value)
{
    // A mark that would not change returns false and raises no event, which lets callers combine
    // the results to learn whether anything changed. A request to clear a row outside the vector
    // ends here too; a request to set one ends at the range test below.
    if (value == getChecks(row))
        return false;
    if (row < 0 || static_cast<std::size_t>(row) >= FMarks.size())
        return false;
    FMarks[static_cast<std::size_t>(row)] = value;
    FCheckCount += value ? 1 : -1;
    // The handler gets the old mark as its last argument, while FMarks and FCheckCount already
    // hold the new state.
    if (OnCheckRowChanged)
        OnCheckRowChanged(this, row, !value);
    InvalidateRow(row);
    return true;
}

void QD_standard_grid::ClearChecks()
{
    bool changed = false;
    // The loop includes the fixed rows, because setChecks can mark those as well. The |= operator
    // still calls checkRow once changed is true, so no row is skipped, and a single OnCheckChanged
    // for the whole range follows the row events.
    for (int r = 0; r < RowCount(); ++r)
        changed |= checkRow(r, false);
    FCheckCount = 0;
    if (changed && OnCheckChanged)
        OnCheckChanged(this, TRange{0, RowCount() - 1});
}

void QD_standard_grid::CheckAll()
{
    bool changed = false;
    // Fixed rows are left out: a grid of 10 rows with 1 fixed row gets marks on rows 1 to 9.
    for (int r = FixedRows(); r < RowCount(); ++r)
        changed |= checkRow(r, true);
    FCheckCount = RowCount() - FixedRows();
    if (changed && OnCheckChanged)
        OnCheckChanged(this, TRange{0, RowCount() - 1});
}

void QD_standard_grid::SetCheckAdd(int row)
{
    // In toggle mode the first mark also takes in the row that was current before the click. With
    // row 3 current and nothing marked, Ctrl+click on row 5 marks row 3 as the anchor and then row
    // 5.
    if (FToggleMode && FCheckCount == 0) {
        FAnchor = FRowBeforeClick != 0 ? FRowBeforeClick : row;
        if (FAnchor >= FixedRows())
            checkRow(FAnchor, !getChecks(FAnchor));
    }
    checkRow(row, !getChecks(row));
    if (FUseChecks && OnCheckChanged)
        OnCheckChanged(this, TRange{row, row});
    // MouseDown overwrites this value at the next press. Calls from KeyDown have no press before
    // them, so they depend on the row stored here.
    if (FToggleMode)
        FRowBeforeClick = row;
}

void QD_standard_grid::SetCheckOnly(int row)
{
    // With all marks cleared first, the negation below turns the mark of this row on. Outside
    // toggle mode SetCheckAdd raises OnCheckChanged itself, which is why the call at the end is
    // limited to toggle mode.
    ClearChecks();
    FAnchor = row;
    if (FToggleMode)
        checkRow(row, !getChecks(row));
    else
        SetCheckAdd(row);
    setRow(row);
    if (FToggleMode && FUseChecks && OnCheckChanged)
        OnCheckChanged(this, TRange{row, row});
}

void QD_standard_grid::SetCheckUpTo(int end)
{
    // The anchor is chosen anew only while nothing is marked, so repeated Shift+clicks all extend
    // from the same row. With the anchor on row 4, a click on row 8 marks 4 to 8 and reports 5 to
    // 8; a click on row 2 marks 4 down to 2 and reports 2 to 3.
    if (FCheckCount == 0)
        FAnchor = FRowBeforeClick != 0 ? FRowBeforeClick : end;
    // Keeps header rows from being marked when the earlier row was a fixed one.
    if (FAnchor < FixedRows())
        FAnchor = FixedRows();
    TRange range;
    if (end > FAnchor) {
        for (int r = FAnchor; r <= end; ++r)
            checkRow(r, true);
        range = TRange{FAnchor + 1, end};
    } else {
        for (int r = FAnchor; r >= end; --r)
            checkRow(r, true);
        range = TRange{end, FAnchor - 1};
    }
    if (FUseChecks && OnCheckChanged)
        OnCheckChanged(this, range);
    setRow(end);
}

// Cell actions ---------------------------------------------------------------------------

GridCheckboxButton QD_standard_grid::mouseButtonToGridCheckboxButton(TMouseButton button)
{
    switch (button) {
    case mbLeft: return gcbLeft;
    case mbRight: return gcbRight;
    case mbMiddle: return gcbMiddle;
    }
    return gcbOther;
}

void QD_standard_grid::invokeOnCheckboxClickEvent(int column, int row, GridCheckboxButton button)
{
    if (column < 0 || row < 0)
        return;
    // Called for its side effect: it prepares FCellData for this cell, and the tests below and the
    // handler read that shared record.
    GetCellState(column, row);
    if ((FCellData.state & gcsCheckbox) && FCellData.checkEnabled && OnCheckboxClick) {
        FCellData.checkButton = button;
        OnCheckboxClick(this, FCellData);
    }
}

void QD_standard_grid::invokeOnLinkClickEvent(int column, int row)
{
    if (column < 0 || row < 0)
        return;
    std::uint32_t state = GetCellState(column, row);
    // A cell with both flags counts as a plain link. A plain link is left to the handler, while a
    // mail link is opened through the shell.
    if (state & gcsLink) {
        if (OnLinkClick)
            OnLinkClick(this, FCellData, FCellData.text);
    } else if (state & gcsMailLink) {
        std::wstring address = L"mailto:" + FCellData.text;
        qd_shell_open(address.c_str(), nullptr);
    }
}

// Selection ---------------------------------------------------------------------------------

bool QD_standard_grid::SelectCell(int ACol, int ARow)
{
    // Row() is still the row being left, so both the old and the new highlight are repainted. This
    // happens before the handlers are asked and therefore also when they refuse the move.
    if (FHighlightCurrentRow) {
        InvalidateRow(ARow);
        InvalidateRow(Row());
    }
    return invokeOnSelectCellEvents(ACol, ARow);
}

bool QD_standard_grid::invokeOnSelectCellEvents(int column, int row)
{
    // Without handlers a selection is allowed at once. Every path resets cause to 0, since the
    // value set by a press (1), a key (2) or the wheel (3) describes one selection only.
    if (!OnSelectCellEx && !OnSelectCell) {
        FSelectCell.cause = 0;
        return true;
    }
    if (!initCellSelecting(column, row)) {
        FSelectCell.cause = 0;
        return false;
    }
    // OnSelectCell runs second and is given canSelect as it stands after OnSelectCellEx.
    if (OnSelectCellEx)
        OnSelectCellEx(this, FSelectCell);
    if (OnSelectCell)
        OnSelectCell(this, column, row, FSelectCell.canSelect);
    FSelectCell.cause = 0;
    return FSelectCell.canSelect;
}

bool QD_standard_grid::initCellSelecting(int column, int row)
{
    // Row() and Col() still name the current cell because the move has not happened yet. canSelect
    // starts as true, so a handler has to refuse explicitly.
    FSelectCell.oldRow = Row();
    FSelectCell.oldCol = Col();
    FSelectCell.newRow = row;
    FSelectCell.newCol = column;
    FSelectCell.canSelect = true;
    FSelectCell.item = nullptr;
    return true;
}

// Mouse ------------------------------------------------------------------------------------------

void QD_standard_grid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // Read before FocusCell or the base class can move the current row; the marking done in
    // MouseUp takes its anchor from it.
    FRowBeforeClick = Row();
    FLastHit = TPoint(X, Y);
    if (OnBeforeMouseDown)
        OnBeforeMouseDown(this, Button, Shift, X, Y);
    int c = -1, r = -1;
    MouseToCell(X, Y, c, r);
    // A right click on a data cell makes that cell current before the menu is chosen, so the menu
    // opens for the cell under the pointer.
    if (Button == mbRight) {
        if (r >= FixedRows() && c >= FixedCols())
            FocusCell(c, r, true);
        SetPopupMenu(r < FixedRows() ? FPopupMenuHead : FPopupMenu);
    }
    // A press that finds FAfterDblClick set keeps the earlier FMouseDownRow. The flag is used up
    // by that one press.
    if (!FAfterDblClick)
        FMouseDownRow = r;
    FAfterDblClick = false;

    // Near a sizing border the press belongs to resizing, so the check-box, link and header events
    // are held back.
    bool onBorder = onSizingBorder(X, Y);
    if (!onBorder) {
        if (OnCheckboxClick)
            invokeOnCheckboxClickEvent(c, r, mouseButtonToGridCheckboxButton(Button));
        else if (OnLinkClick)
            invokeOnLinkClickEvent(c, r);
    }
    // Set before the base call, from which a selection may follow. A press on the current cell
    // changes no selection, so FAlwaysSelectCell raises the events here and ignores their answer.
    FSelectCell.cause = 1;
    if (FAlwaysSelectCell && c == Col() && r == Row())
        invokeOnSelectCellEvents(c, r);
    TStringGrid::MouseDown(Button, Shift, X, Y);
    // The test r >= 0 is needed because a row of -1 is also below FixedRows() and would pass as a
    // header click.
    if (Button == mbLeft && !onBorder && r >= 0 && r < FixedRows() && FViewValid && OnClickHead)
        OnClickHead(this, c, r);
}

void QD_standard_grid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (FAfterDblClick)
        return;
    if (OnBeforeMouseUp)
        OnBeforeMouseUp(this, Button, Shift, X, Y);
    TStringGrid::MouseUp(Button, Shift, X, Y);
    if (FUseChecks && FixedCols() > 0) {
        int c = -1, r = -1;
        MouseToCell(X, Y, c, r);
        // Press and release have to fall on the same row; a drag across rows changes no marks.
        if (r != FMouseDownRow || Button == mbRight || r < 0 || c < 0)
            return;
        bool shift = Shift.Contains(ssShift);
        bool ctrl = Shift.Contains(ssCtrl);
        bool marked = getChecks(r);
        // Alt, a button other than the left one and a header row lead to clearing. A plain click
        // differs by mode: in toggle mode it clears on a marked row and otherwise marks only that
        // row; outside toggle mode it clears on an unmarked data cell, while a marked row or a
        // fixed column leads to SetCheckOnly.
        bool clear = Button != mbLeft || Shift.Contains(ssAlt) || r < FixedRows() ||
                     (FToggleMode && marked && !shift && !ctrl) ||
                     (!FToggleMode && c >= FixedCols() && !shift && !ctrl && !marked);
        if (clear) {
            if (IsChecked())
                ClearChecks();
        } else if (shift) {
            SetCheckUpTo(r);
        } else if (ctrl) {
            SetCheckAdd(r);
        } else {
            SetCheckOnly(r);
        }
    }
    FAfterDblClick = false;
    if (OnAfterMouseUp)
        OnAfterMouseUp(this, Button, Shift, X, Y);
}

// Keyboard ------------------------------------------------------------------------------------

void QD_standard_grid::handleArrowsChangeRow(WORD& key)
{
    // With 5 columns, 1 of them fixed, Right in column 4 of row 2 goes to column 1 of row 3, and
    // Left goes back the same way. Setting the key to 0 keeps the base class from moving the cell
    // a second time.
    if (key == VK_RIGHT && Col() == ColCount() - 1 && Row() < RowCount() - 1) {
        FocusCell(FixedCols(), Row() + 1, true);
        key = 0;
    } else if (key == VK_LEFT && Col() == FixedCols() && Row() > FixedRows()) {
        FocusCell(ColCount() - 1, Row() - 1, true);
        key = 0;
    }
}

void QD_standard_grid::KeyDown(WORD& Key, TShiftState Shift)
{
    if (FArrowsChangeRow)
        handleArrowsChangeRow(Key);
    // Alt is excluded because Windows reports AltGr as Ctrl+Alt, which must stay free for typing
    // characters.
    if (FUseChecks && Key == 'A' && Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        DontUpdateView();
        CheckAll();
        UpdateView();
    }
    // Runs before the base class moves the current cell, so the row whose mark is toggled is the
    // one being left.
    if (FUseChecks && (Key == VK_UP || Key == VK_DOWN) && Shift.Contains(ssShift))
        SetCheckAdd(Row());
    if (Key == 'C' && Shift.Contains(ssCtrl))
        CopyActiveCellToClipboard();
    FSelectCell.cause = 2;
    TStringGrid::KeyDown(Key, Shift);
}

void QD_standard_grid::KeyPress(wchar_t& Key)
{
    if (Key == L'\r' && OnLinkClick && (GetCellState(Col(), Row()) & (gcsLink | gcsMailLink)))
        invokeOnLinkClickEvent(Col(), Row());
    else if (Key == L' ' && OnCheckboxClick)
        invokeOnCheckboxClickEvent(Col(), Row(), gcbKeyboard);
    TStringGrid::KeyPress(Key);
}

// Window messages ---------------------------------------------------------------------------------

void QD_standard_grid::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_MOUSEWHEEL: {
        // A positive delta means away from the user. With 120 per notch, -240 gives n = -2 and
        // moves two rows down. A fine-grained wheel may send 40, which gives n = 0; the sign of
        // delta then moves one row.
        int delta = GET_WHEEL_DELTA_WPARAM(message.WParam);
        int n = delta / WHEEL_DELTA;
        message.Result = 0;
        // One notch is sent as a line command, several as a target position: at position 10 with n
        // = 3 the bar is sent to 7.
        if (useWinScrolling) {
            if (n == -1)
                Perform(WM_VSCROLL, SB_LINEDOWN, 0);
            else if (n == 1)
                Perform(WM_VSCROLL, SB_LINEUP, 0);
            else
                Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, ScrollRange(SB_VERT).Pos - n), 0);
            return;
        }
        FSelectCell.cause = 3;
        if (n != 0)
            setRow(Row() - n);
        else if (delta > 0)
            setRow(Row() - 1);
        else if (delta < 0)
            setRow(Row() + 1);
        return;
    }
    case WM_SETFOCUS:
        // Reports the current cell, not just the window, as the focused object to assistive tools.
        NotifyWinEvent(EVENT_OBJECT_FOCUS, Handle(), OBJID_CLIENT, accessibleChildId(Col(), Row()));
        if (OnEnter)
            OnEnter(nullptr);
        break;
    case WM_KILLFOCUS:
        if (OnExit)
            OnExit(nullptr);
        break;
    case WM_NCPAINT:
        if (FShowBorder) {
            drawGridBorder();
            message.Result = 0;
            return;
        }
        break;
    case WM_ERASEBKGND:
        // Claims the erasing as done. customPaint covers the cells and the space beside them, so
        // erasing first would only cause flicker.
        message.Result = 1;
        return;
    case CM_ENABLEDCHANGED: InvalidateGrid(); break;
    case CM_FONTCHANGED:
        InvalidateGrid();
        return;
    case CM_INVALIDATE:
        // Requests that arrive while cells are being measured are dropped, so measuring does not
        // set off repainting.
        if (isMetering())
            return;
        break;
    case WM_SIZE:
        // The base class has to take in the new size first, because the stretch column is then
        // computed from the client width.
        TStringGrid::WndProc(message);
        // The width without the scroll bars, as the window system gives it.
        if (FRepaintAllowed)
            updateColsRowsSizes(-1);
        return;
    default:
        if (message.Msg == MessageCustomEditor) {
            if (OnCustomEditor)
                OnCustomEditor(this, FEditorCell);
            message.Result = 0;
            return;
        }
        break;
    }
    TStringGrid::WndProc(message);
}
