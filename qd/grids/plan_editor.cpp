// The plan's in-place editor: a text edit, a number edit or a date picker
// laid over the current cell; boolean cells toggle without a control.
#include "qd/grids/plan.h"

#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/keyboard.h"
#include "qd/drawing.h"

#include <cmath>
#include <cwctype>
#include <optional>

namespace QD {

namespace {

// A whole number with nothing around it.
std::optional<int> parse_int(const std::wstring& text)
{
    // Empty text yields no value here, which also makes the read of text[0] below valid.
    if (text.empty())
        return std::nullopt;
    std::size_t i = text[0] == L'-' ? 1 : 0;
    if (i == text.size())
        return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (!std::iswdigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - L'0');
        // The magnitude is checked after each digit, so the sum cannot overflow however long the
        // text is. The same limit holds for negative input, so -2147483647 is the lowest number
        // accepted.
        if (value > 2147483647LL)
            return std::nullopt;
    }
    return static_cast<int>(text[0] == L'-' ? -value : value);
}

// A date written day.month.year or year-month-day.
std::optional<TDateTime> parse_date(const std::wstring& text)
{
    int parts[3] = {};
    int count = 0;
    wchar_t separator = 0;
    std::size_t i = 0;
    while (i < text.size() && count < 3) {
        if (!std::iswdigit(text[i]))
            return std::nullopt;
        long value = 0;
        // The bound ends a run after six digits at most, which keeps the part within int.
        while (i < text.size() && std::iswdigit(text[i]) && value < 100000)
            value = value * 10 + (text[i++] - L'0');
        parts[count++] = static_cast<int>(value);
        if (i < text.size() && count < 3) {
            // The character after the first number becomes the separator and the second one must
            // match it. Only a minus selects year-month-day order: 2024-05-01 and 01.05.2024 give
            // the same date.
            if (separator && text[i] != separator)
                return std::nullopt;
            separator = text[i++];
        }
    }
    // Fewer than three parts, or text left over after the third, is refused before TryEncodeDate
    // checks the calendar.
    if (count != 3 || i != text.size())
        return std::nullopt;
    TDateTime date = 0;
    bool ok = separator == L'-' ? TryEncodeDate(parts[0], parts[1], parts[2], date)
                                : TryEncodeDate(parts[2], parts[1], parts[0], date);
    return ok ? std::optional<TDateTime>(date) : std::nullopt;
}

}  // namespace

// Builds a hidden edit owned by the plan. ShowEditor calls this once per kind and then reuses the
// control, so its handlers must not depend on a particular cell.
TEdit* TPlan::make_edit(bool numeric)
{
    auto* edit = new TEdit(this);
    edit->SetParent(this);
    edit->SetVisible(false);
    edit->SetTabStop(false);
    edit->OnKeyDown = [this](TObject* sender, WORD& key, TShiftState shift) { editor_key_down(sender, key, shift); };
    edit->OnKeyPress = [this, numeric](TObject* sender, wchar_t& key) {
        // Codes below 32 pass, so backspace still works in the number edit.
        if (numeric && key >= 32 && !std::iswdigit(key))
            key = 0;  // digits only
        editor_key_press(sender, key);
    };
    if (numeric)
        edit->SetAlignment(taRightJustify);
    return edit;
}

// Opens the editor for a cell. The key is 0 for a mouse click and otherwise the key that asked for
// it; only boolean cells look at it. An editor still open is closed first and its input dropped.
void TPlan::ShowEditor(TRow* row, TColumn* column, WORD key)
{
    if (active_editor_)
        HideEditor(false);
    if (!row || !column || column->Editor == etNone || ReadOnly)
        return;
    // The owner supplies the cell's text and flags as it does for painting, so a single cell can
    // be read-only in an editable column.
    TCell cell;
    init_cell(cell, column, row->Index);
    if (OnCellSetData)
        OnCellSetData(this, cell);
    if (cell.Flags & cfReadOnly)
        return;
    // The starting value is kept so that HideEditor can tell whether the user changed anything.
    start_value_ = TEditorValue();
    start_value_.Type = column->Editor;
    TWinControl* control = nullptr;
    switch (column->Editor) {
    case etText:
        if (!text_edit_)
            text_edit_ = make_edit(false);
        text_edit_->SetText(cell.Text);
        start_value_.Text = cell.Text;
        control = text_edit_;
        break;
    case etNumber:
        if (!number_edit_)
            number_edit_ = make_edit(true);
        number_edit_->SetText(cell.Text);
        start_value_.Number = parse_int(cell.Text).value_or(0);
        control = number_edit_;
        break;
    case etDateTime: {
        if (!date_picker_) {
            date_picker_ = new TDateTimePicker(this);
            date_picker_->SetParent(this);
            date_picker_->SetVisible(false);
            date_picker_->SetTabStop(false);
            date_picker_->OnKeyDown = [this](TObject* sender, WORD& k, TShiftState shift) {
                editor_key_down(sender, k, shift);
            };
            date_picker_->OnKeyPress = [this](TObject* sender, wchar_t& k) { editor_key_press(sender, k); };
            date_picker_->OnCloseUp = [this](TObject*) { HideEditor(true); };
        }
        // Text that is not a date starts the picker at today, and today then also counts as the
        // unchanged value.
        TDateTime date = parse_date(cell.Text).value_or(Date());
        date_picker_->SetDate(date);
        start_value_.Date = date;
        control = date_picker_;
        break;
    }
    case etBool:
        // A boolean cell reports the flipped state at once for a click, Enter (13) or Space (32).
        // Other keys leave it alone, and active_editor_ stays null.
        start_value_.Checked = !cell.Checked;
        if (OnEditorExit && (key == 0 || key == 13 || key == 32) && current_row_ && current_column_)
            OnEditorExit(this, current_row_->Index, current_column_->Index(), start_value_);
        return;
    case etMultiLine:
    case etNone:
        return;
    }
    // One pixel less in each direction leaves the cell's right and bottom grid lines visible.
    control->SetBounds(column->Left, row->Top(), column->Width() - 1, Rows.RowHeight - 1);
    control->SetVisible(true);
    active_editor_ = control;
    if (control->CanFocus())
        control->SetFocus();
}

// Closes the open editor. With accept set, a changed value is offered to the owner first, for the
// current row and column, so this must run before the selection moves.
void TPlan::HideEditor(bool accept)
{
    if (!active_editor_ || !active_editor_->Visible())
        return;
    TEditorValue value;
    value.Type = current_column_ ? current_column_->Editor : start_value_.Type;
    if (accept) {
        switch (value.Type) {
        case etText: value.Text = text_edit_->GetText(); break;
        // Input that is not a number falls back to the starting number, so it is not reported as a
        // change.
        case etNumber: value.Number = parse_int(number_edit_->GetText()).value_or(start_value_.Number); break;
        // The whole part is the day, so a time of day in the picker does not count as a
        // difference.
        case etDateTime: value.Date = std::floor(date_picker_->Date()); break;
        default: break;
        }
        if (OnEditorExit && value.Differs(start_value_) && current_row_ && current_column_ &&
            !OnEditorExit(this, current_row_->Index, current_column_->Index(), value))
            return;  // the owner keeps the editor open with the user's input
    }
    // The pointer is cleared before the focus moves and the control is hidden, so a HideEditor
    // call arriving in between returns at its first check.
    TWinControl* control = active_editor_;
    active_editor_ = nullptr;
    if (CanFocus())
        SetFocus();
    control->SetVisible(false);
    InvalidateRow(current_row_, false);
}

void TPlan::editor_key_down(TObject*, WORD& key, TShiftState)
{
    if (key == VK_ESCAPE || key == VK_RETURN || key == VK_TAB) {
        bool accept = key != VK_ESCAPE;
        // The key is consumed, so the control does not act on it as well.
        key = 0;
        HideEditor(accept);
    }
}

void TPlan::editor_key_press(TObject*, wchar_t& key)
{
    if (key == L'\r')
        key = 0;  // no beep
}

}  // namespace QD
