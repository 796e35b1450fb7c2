/*
 * Links an edit control to the grid that uses it as its in-cell editor. set_grid fits the control
 * into the grid's window; key_down then stores a navigation key and posts a message, and the key
 * stays stored until the control loses the focus. do_exit hands the key and shift state to the
 * grid and clears the key. finish_with reaches the same exit without a keystroke.
 */
#include "qd/grid_capability.h"

#include "platform/win/message_box.h"
#include "platform/vcl/stdctrls.h"
#include "qd/multi_edit.h"
#include "qd/standard_edit.h"

bool QD_grid_capability::BeepOnEnter = false;

QD_grid_capability::~QD_grid_capability()
{
    if (grid_)
        grid_->editor_removed(control_);
}

void QD_grid_capability::set_grid(QD_editor_grid* grid)
{
    grid_ = grid;
    if (!grid)
        return;
    // A combo box draws its list outside its own window: it lives beside the
    // grid, and the grid places it over the cell in its parent's coordinates.
    TWinControl* window = grid->editor_grid_control();
    if (dynamic_cast<TCustomComboBox*>(control_))
        control_->SetParent(window->Parent());
    else
        control_->SetParent(window);
    remove_Ctl3D(control_);
    if (auto* memo = dynamic_cast<QD_multi_edit*>(control_))
        memo->SetScrollBars(ssNone);
    control_->SetTabStop(false);
}

void QD_grid_capability::remove_Ctl3D(TWinControl* control)
{
    if (auto* edit = dynamic_cast<QD_standard_edit*>(control))
        edit->SetCtl3D(false);
    else if (auto* memo = dynamic_cast<QD_multi_edit*>(control))
        memo->SetCtl3D(false);
    else if (auto* plain = dynamic_cast<TEdit*>(control))
        plain->SetCtl3D(false);
}

bool QD_grid_capability::key_down(WORD& key, TShiftState shift)
{
    if (!grid_)
        return false;
    switch (key) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_UP:
    case VK_DOWN:
        key_ = key;
        shift_ = shift;
        // Posted, not sent, so the grid acts on it after this handler has returned.
        PostMessageW(grid_->editor_grid_control()->Handle(), MessageEditorKey, 0, 0);
        return true;
    default:
        // Typing another key drops a stored one, so a later exit by mouse reports 0.
        key_ = 0;
        return false;
    }
}

bool QD_grid_capability::key_press(wchar_t& key)
{
    if (key == L'\r') {
        key = 0;
        if (BeepOnEnter)
            MessageBeep(0);
    }
    return false;
}

void QD_grid_capability::finish_with(WORD key)
{
    if (!grid_)
        return;
    // Stored before SetFocus, because the focus change can run do_exit at once, which reads it.
    key_ = key;
    shift_ = TShiftState();
    TWinControl* grid = grid_->editor_grid_control();
    if (grid->CanFocus())
        grid->SetFocus();
}

void QD_grid_capability::do_exit()
{
    if (grid_) {
        control_->SetVisible(false);
        grid_->editor_finished(key_, shift_);
    }
    key_ = 0;
}
