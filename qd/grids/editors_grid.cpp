/*
 * Lets outside controls serve as cell editors, one per display column. Opening runs from
 * CanEditShow to showEditor, which prepares the cell data, then fills, places and focuses the
 * control and passes on the key that started the editing. Closing runs through editor_finished and
 * editor_exit, which hide the editor and move to the next editable cell. FCellData carries the
 * cell through the opening steps, and m_last_key holds first the opening key and later the closing
 * one. Selecting a cell or pressing the mouse first asks the open editor to close.
 */
#include "qd/grids/editors_grid.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/sysutils.h"
#include "platform/vcl/system.h"
#include "qd/combo.h"
#include "qd/date_picker.h"
#include "qd/multi_edit.h"
#include "qd/number_edit.h"
#include "qd/standard_edit.h"

#include <cwctype>

namespace {

constexpr const wchar_t* kWrongEditor = L"Niedozwolony typ edytora w QD_editors_grid!";

// The rectangle an editor covers: the cell grown by one pixel on every side.
TRect grown(const TRect& r) { return TRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1); }

// A cell text read as a date: day, month and year in the order of the
// user's dates, or year first when it has four digits; false when it is none.
bool read_cell_date(const std::wstring& text, TDateTime& date)
{
    // Each run of digits is one number, and any other character separates. "24.12.2023" gives 24,
    // 12, 2023 and is encoded as year 2023, month 12, day 24; "2023-12-24" starts with four digits
    // and is taken in order. A fourth number or a fifth digit fails, which also keeps the sums
    // small.
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int n = -1;
    bool inNumber = false;
    for (wchar_t ch : text) {
        if (ch >= L'0' && ch <= L'9') {
            if (!inNumber && ++n >= 3)
                return false;
            inNumber = true;
            if (++digits[n] > 4)
                return false;
            parts[n] = parts[n] * 10 + (ch - L'0');
        } else {
            inNumber = false;
        }
    }
    if (n != 2)
        return false;
    if (digits[0] == 4)
        return TryEncodeDate(parts[0], parts[1], parts[2], date);
    return TryEncodeDate(parts[2], parts[1], parts[0], date);
}

} // namespace

QD_editors_grid::QD_editors_grid(TComponent* owner) : QD_standard_grid(owner) {}

// The grid does not own its editors; it only detaches them, so that one living longer does not
// keep pointing at this grid.
QD_editors_grid::~QD_editors_grid() { clearEditorList(); }

// Editors of display columns ------------------------------------------------------------

QD_grid_capability* QD_editors_grid::getGridCapability(TWinControl* control)
{
    // Null in gives null out, while a control of any type not listed here throws, so callers with
    // a non-null control may use the result directly.
    if (!control)
        return nullptr;
    if (auto* edit = dynamic_cast<QD_standard_edit*>(control))
        return &edit->gridCapability();
    if (auto* memo = dynamic_cast<QD_multi_edit*>(control))
        return &memo->gridCapability();
    if (auto* combo = dynamic_cast<QD_combo*>(control))
        return &combo->gridCapability();
    if (auto* picker = dynamic_cast<QD_date_picker*>(control))
        return &picker->gridCapability();
    throw Exception(kWrongEditor);
}

// The key is stored first because editor_exit hands m_last_key to select_next_cell and then clears
// it. Up and Down do not advance there, so they go on to KeyDown, which gets them once the editor
// is closed.
void QD_editors_grid::editor_finished(WORD key, TShiftState shift)
{
    setLastKey(static_cast<wchar_t>(key));
    editor_exit();
    UpdateRowHeight(Row(), false);
    if (key == VK_UP || key == VK_DOWN)
        KeyDown(key, shift);
}

bool QD_editors_grid::isComboEditor(TWinControl* control) { return dynamic_cast<TCustomComboBox*>(control); }

TWinControl* QD_editors_grid::getColEditors(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_editors.size()))
        return nullptr;
    return m_editors[static_cast<std::size_t>(index)];
}

// The list grows only as far as the highest index used, which is why getColEditors answers null
// beyond its end. A replaced editor is detached from the grid, and a new one stays hidden until
// showEditor opens it.
void QD_editors_grid::setColEditors(int index, TWinControl* control)
{
    if (index < 0 || index >= ColCount())
        return;
    if (static_cast<int>(m_editors.size()) <= index)
        m_editors.resize(static_cast<std::size_t>(index) + 1, nullptr);
    TWinControl*& entry = m_editors[static_cast<std::size_t>(index)];
    if (entry)
        clearGridCapability(entry);
    if (control) {
        getGridCapability(control)->set_grid(this);
        control->SetVisible(false);
    }
    entry = control;
}

// Only empties the slots and never touches the control itself. The slots remain, so the editors of
// other columns keep their index.
void QD_editors_grid::RemoveEditor(TWinControl* control)
{
    if (!control)
        return;
    for (TWinControl*& entry : m_editors)
        if (entry == control)
            entry = nullptr;
}

void QD_editors_grid::clearGridCapability(TWinControl* control)
{
    if (QD_grid_capability* capability = getGridCapability(control))
        capability->set_grid(nullptr);
}

void QD_editors_grid::clearEditorList()
{
    for (TWinControl* control : m_editors)
        if (control)
            clearGridCapability(control);
    m_editors.clear();
}

TWinControl* QD_editors_grid::getActiveEditor()
{
    TWinControl* editor = currentEditor();
    return editor && editor->Visible() ? editor : nullptr;
}

TWinControl* QD_editors_grid::getEditorForCell(int ACol, int ARow) { return getColEditors(ACol); }

void QD_editors_grid::update_text_format(TWinControl* control, long& format)
{
    if (dynamic_cast<QD_number_edit*>(control))
        format |= DT_RIGHT;
}

// Cell preparation --------------------------------------------------------------------------

bool QD_editors_grid::initCellDrawing(int column, int row, TGridDrawState drawState, const TRect& rect)
{
    if (!QD_standard_grid::initCellDrawing(column, row, drawState, rect))
        return false;
    if (getColEditors(column))
        FCellData.set_editable();
    else
        FCellData.set_read_only();
    return true;
}

void QD_editors_grid::invokeCellDataEvent()
{
    // The base event runs first, so the text being typed replaces what it supplied. FCellData.row
    // is an adjusted row number, hence the adjustment of Row() in the comparison.
    QD_standard_grid::invokeCellDataEvent();
    // What is being typed shows in the cell the editor covers.
    if (FCellData.col == Col() && FCellData.row == AdjustRowNumber(Row()))
        if (TWinControl* editor = getActiveEditor())
            FCellData.text = editor->Text();
}

bool QD_editors_grid::prepareEditorCell(int ACol, int ARow, const TRect& rect)
{
    if (!initCellDrawing(ACol, AdjustRowNumber(ARow), getGridDrawState(ACol, ARow), rect))
        return false;
    FCellData.forEditor = true;
    // Set before the event, because showEditor tests the state as it stands after the event has
    // run.
    if (getEditorForCell(ACol, ARow))
        FCellData.state |= gcsEditable;
    invokeCellDataEvent();
    return true;
}

// Opening --------------------------------------------------------------------------------------

bool QD_editors_grid::CanEditShow()
{
    if (QD_standard_grid::CanEditShow()) {
        if (showEditor(Col(), Row()))
            return true;
        // A refused cell must not get the platform's own text editor either.
        HideEditor();
        return false;
    }
    // When the base class refuses, edit mode without a visible editor is ended here.
    TWinControl* editor = currentEditor();
    if (EditorMode() && !(editor && editor->Visible()))
        HideEditor();
    return false;
}

// The order matters: preparing the cell fills FCellData, from which the fonts, value, rectangle
// and margins are taken, and the stored key can be sent only once the editor is visible. A
// read-only cell, or one not marked editable, returns false, and so does a column without an
// editor.
bool QD_editors_grid::showEditor(int ACol, int ARow)
{
    TWinControl* editor = getEditorForCell(ACol, ARow);
    if (editor && EditorMode() && editor->Visible())
        return false;
    TRect rect = CellRect(ACol, ARow);
    if (!prepareEditorCell(ACol, ARow, rect))
        return true;
    m_mouse_down = false;
    if (FCellData.has_state(gcsReadOnly) || !FCellData.has_state(gcsEditable)) {
        HideEditor();
        return false;
    }
    if (!editor)
        return false;
    m_editor_cell_flags = FCellData.state;
    updateFontsAndColors();
    setEditorValues();
    if (OnCellTextRect)
        OnCellTextRect(this, rect, FCellData);
    setEditorRect(rect);
    setEditorMargins();
    showAndFocusEditor();
    // The grid's own menu is taken off while the editor is open; editor_exit puts it back.
    if (TPopupMenu* menu = PopupMenu()) {
        FSavedPopupMenu = menu;
        SetPopupMenu(nullptr);
    }
    if (m_last_key)
        sendLastPressedKey();
    UpdateRowHeight(Row(), true);
    return true;
}

void QD_editors_grid::setEditorValues()
{
    TWinControl* editor = getEditorForCell(FCellData.col, Row());
    if (!editor)
        return;
    auto fill = [this](TCustomEdit* edit) {
        edit->SetText(FCellData.text);
        edit->Font()->Assign(*drawCanvas()->Font());
        // Without automatic selection the caret goes behind the last character, so typing
        // continues the text.
        if (!edit->AutoSelect()) {
            edit->SetSelStart(static_cast<int>(edit->Text().size()));
            edit->SetSelLength(0);
        }
    };
    if (auto* edit = dynamic_cast<QD_standard_edit*>(editor))
        fill(edit);
    else if (auto* memo = dynamic_cast<QD_multi_edit*>(editor))
        fill(memo);
    else if (auto* combo = dynamic_cast<QD_combo*>(editor)) {
        combo->SetText(FCellData.text);
        combo->Font()->Assign(*drawCanvas()->Font());
        if (combo->QDAutoSelect())
            combo->SelectAll();
    } else if (auto* picker = dynamic_cast<QD_date_picker*>(editor)) {
        TDateTime date = 0;
        // A text that is no date, an empty one included, opens the picker on today's date.
        picker->SetDate(read_cell_date(FCellData.text, date) ? date : Date());
        picker->Font()->Assign(*drawCanvas()->Font());
    } else
        throw Exception(kWrongEditor);
}

void QD_editors_grid::setEditorRect(const TRect& rect)
{
    TWinControl* editor = getEditorForCell(Col(), Row());
    if (!editor)
        return;
    // A cell of (10, 20, 110, 40) gives an editor at (9, 19) of 102 by 22. A combo is placed in
    // the coordinates of the grid's parent: with the grid at (50, 60) it lands at (60, 80), with a
    // combo height of 22 - 6 = 16.
    TRect r = grown(rect);
    if (isComboEditor(editor)) {
        r = TRect(r.Left + Left() + 1, r.Top + Top() + 1, r.Right + Left() + 1, r.Bottom + Top() + 1);
        if (auto* combo = dynamic_cast<QD_combo*>(editor))
            combo->set_combo_height(r.Height() - 6);
    }
    editor->SetBounds(r.Left, r.Top, r.Width(), r.Height());
    if (auto* memo = dynamic_cast<QD_multi_edit*>(editor))
        memo->SetEditRect();
}

void QD_editors_grid::setEditorMargins()
{
    TWinControl* editor = getEditorForCell(Col(), Row());
    if (!editor)
        return;
    // Half an average character on each side, rounded down: a width of 7 gives margins of 3.
    int half = GetQdFont(FCellData.cellType).avgCharWidth / 2;
    editor->Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(half, half));
}

void QD_editors_grid::showAndFocusEditor()
{
    TWinControl* editor = getEditorForCell(Col(), Row());
    if (!editor)
        return;
    editor->SetVisible(true);
    if (!editor->Visible())
        return;
    if (TCustomForm* form = GetParentForm(editor); form && editor->CanFocus())
        form->SetActiveControl(editor);
}

void QD_editors_grid::sendLastPressedKey()
{
    // Cleared before sending, so the key reaches the editor at most once. Control characters such
    // as the Enter that opened the cell are dropped, since they are no text.
    wchar_t key = m_last_key;
    m_last_key = 0;
    if (key < 32 && !std::iswalpha(static_cast<wint_t>(key)))
        return;
    if (TWinControl* editor = getActiveEditor())
        editor->Perform(WM_CHAR, key, 0);
}

void QD_editors_grid::postEnterEditorMessage()
{
    // Posted rather than sent, so the current mouse message finishes before WndProc sees the
    // Enter. Without a window handle nothing is posted, and none is created for it.
    if (HandleAllocated())
        PostMessageW(Handle(), WM_CHAR, L'\r', 0);
}

// Editor rectangle ---------------------------------------------------------------------------

TRect QD_editors_grid::getEditorRect()
{
    TRect rect = CellRect(Col(), Row());
    if (!prepareEditorCell(Col(), Row(), rect))
        return rect;
    // The flag is up only during the event, letting a handler tell moving an open editor from
    // opening one.
    FCellData.state |= gcsEditorPlacing;
    if (OnCellTextRect)
        OnCellTextRect(this, rect, FCellData);
    FCellData.state &= ~gcsEditorPlacing;
    return rect;
}

void QD_editors_grid::updateEditorRect()
{
    if (!getActiveEditor())
        return;
    setEditorRect(getEditorRect());
}

void QD_editors_grid::ColWidthsChanged()
{
    QD_standard_grid::ColWidthsChanged();
    updateEditorRect();
}

void QD_editors_grid::RowHeightsChanged()
{
    QD_standard_grid::RowHeightsChanged();
    updateEditorRect();
}

void QD_editors_grid::TopLeftChanged()
{
    QD_standard_grid::TopLeftChanged();
    if (getActiveEditor())
        InvalidateGrid();
}

// Closing -------------------------------------------------------------------------------------

bool QD_editors_grid::isVisible() const
{
    // Visible needs the whole chain of parents up to and including the form; whatever contains the
    // form is not examined.
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible())
            return false;
        if (dynamic_cast<const TCustomForm*>(c))
            break;
    }
    return true;
}

void QD_editors_grid::activateSelf()
{
    if (TCustomForm* form = GetParentForm(this); form && Enabled() && CanFocus())
        form->SetActiveControl(this);
}

// True means that nothing stands in the way of leaving the cell: no editor was open, or it has
// been hidden and the focus is back on the grid. An editor that stays visible after
// SetVisible(false) has refused, and the false result keeps SelectCell and MouseDown from going
// on. A combo is checked even outside edit mode.
bool QD_editors_grid::CheckFinishEditing(TWinControl* control)
{
    if ((!EditorMode() && !isComboEditor(control)) || !control || !control->Enabled() || !control->Visible())
        return true;
    control->SetVisible(false);
    if (control->Visible())
        return false;
    activateSelf();
    return true;
}

void QD_editors_grid::editor_exit()
{
    HideEditor();
    if (FSavedPopupMenu) {
        SetPopupMenu(FSavedPopupMenu);
        FSavedPopupMenu = nullptr;
    }
    InvalidateGrid();
    // Runs after the editor is hidden, since selecting a cell asks an open editor to close; the
    // key is cleared only after it has been used.
    select_next_cell(m_last_key);
    m_last_key = 0;
}

void QD_editors_grid::select_next_cell(wchar_t ExitKey)
{
    if (!isVisible() || ExitKey == 0)
        return;
    // The search below calls SelectCell for each candidate, so the event is taken off meanwhile
    // and called once at the end for the cell finally selected.
    TSelectCellEvent saved = std::move(OnSelectCell);
    OnSelectCell = nullptr;
    int col = Col();
    int row = Row();
    int newCol = col;
    int newRow = row;
    if (ExitKey != VK_UP && ExitKey != VK_DOWN) {
        int c = col;
        int r = row;
        bool found = false;
        // Walks right, then on to the first non-fixed column of the next row. With four columns,
        // one of them fixed, column 3 of row 1 leads to column 1 of row 2. Past the last row
        // nothing is found and the selection stays where it was.
        while (!found) {
            if (++c >= ColCount()) {
                c = FixedCols();
                if (++r >= RowCount())
                    break;
            }
            if (SelectCell(c, r) && !(GetCellState(c, r) & (gcsFixed | gcsReadOnly)))
                found = true;
        }
        if (found) {
            newCol = c;
            newRow = r;
        }
    }
    if (OnSelectNextCell && ViewValid())
        OnSelectNextCell(this, col, row, newCol, newRow, ExitKey);
    if (newCol == col && newRow == row)
        SelectCell(newCol, newRow);
    else if (newCol >= 0 && newCol < ColCount() && newRow >= 0 && newRow < RowCount())
        FocusCell(newCol, newRow, true);
    if (saved) {
        OnSelectCell = std::move(saved);
        bool canSelect = true;
        OnSelectCell(this, Col(), Row(), canSelect);
    }
}

void QD_editors_grid::setValidData(bool value)
{
    // An open editor gets an Enter key, the way to finish its entry, before the data behind the
    // cell is marked invalid.
    if (!value && EditorMode())
        if (TWinControl* editor = currentEditor())
            editor->Perform(WM_KEYDOWN, VK_RETURN, 0);
    QD_standard_grid::setValidData(value);
}

// Mouse and selection ----------------------------------------------------------------------------

bool QD_editors_grid::SelectCell(int ACol, int ARow)
{
    if (!CheckFinishEditing(currentEditor()))
        return false;
    return QD_standard_grid::SelectCell(ACol, ARow);
}

void QD_editors_grid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    m_mouse_down = true;
    if (CheckFinishEditing(currentEditor()))
        QD_standard_grid::MouseDown(Button, Shift, X, Y);
}

void QD_editors_grid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    m_mouse_down = false;
    QD_standard_grid::MouseUp(Button, Shift, X, Y);
}

void QD_editors_grid::DblClick()
{
    if (OnBeforeDblClick)
        OnBeforeDblClick(this);
    if (FDblClickActivateEditor) {
        int c = -1, r = -1;
        getCellFromCursor(c, r);
        // A double click on a data cell other than a checkbox counts as Enter, and the base class
        // then does not see it.
        if (r >= FixedRows() && c >= FixedCols() && !(GetCellState(c, r) & gcsCheckbox)) {
            postEnterEditorMessage();
            return;
        }
    }
    QD_standard_grid::DblClick();
}

// Messages ------------------------------------------------------------------------------------------

void QD_editors_grid::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_CHAR: {
        wchar_t ch = static_cast<wchar_t>(m.WParam);
        // A plus sign is swallowed before it can become the last key or open an editor.
        if (ch == L'+') {
            m.Result = 0;
            return;
        }
        // Stored before ShowEditor, because showEditor passes it to the editor and clears it.
        m_last_key = ch;
        if (!FUseKeyPress)
            break;
        if ((Options() & goEditing) && isKeyThatActivateEditor(ch) &&
            (!OnCanActivateEditor || OnCanActivateEditor(this, ch)))
            ShowEditor();
        // The key is still in place and no editor is open, so nothing has used it and it is
        // handled as an ordinary key press.
        if (!EditorMode() && m_last_key == ch)
            DoKeyPress(m);
        m.Result = 0;
        return;
    }
    case WM_COMMAND:
        // For a control notification LParam is the window of the child, so the text change is
        // posted back to the edit that reported it.
        if (HIWORD(m.WParam) == EN_CHANGE && m.LParam)
            PostMessageW(reinterpret_cast<HWND>(m.LParam), CM_TEXTCHANGED, 0, 0);
        break;
    case CM_INVALIDATE:
        // While the grid is metering with an editor open, the message skips the grid classes and
        // goes straight to TWinControl.
        if (isMetering() && getActiveEditor()) {
            TWinControl::WndProc(m);
            return;
        }
        break;
    case CM_MOUSEWHEEL:
        if (!getActiveEditor())
            activateSelf();
        m.Result = 1;
        return;
    case QD_grid_capability::MessageEditorKey:
        // Taking the focus back may raise an exception, which must not leave the window procedure.
        try {
            activateSelf();
        } catch (const std::exception&) {
        }
        return;
    default: break;
    }
    QD_standard_grid::WndProc(m);
}
