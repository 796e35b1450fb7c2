/*
 * Ties one edit control to the grid it serves: it adopts the control, catches the keys that leave
 * a cell and passes them on when editing ends. key_down stores the key and posts a message to the
 * grid, and do_exit later hands the stored key over, so key_ carries the state between the two.
 */
#include "qd/grids/grid_capability.h"

#include "platform/win/message_box.h"
#include "qd/grids/editors_grid.h"
#include "qd/multi_edit.h"
#include "qd/standard_edit.h"

bool QD_grid_capability::BeepOnEnter = false;

QD_grid_capability::~QD_grid_capability()
{
    if (grid_)
        grid_->RemoveEditor(control_);
}

void QD_grid_capability::set_grid(QD_editors_grid* grid)
{
    grid_ = grid;
    // Null only detaches; the control keeps its parent and its look.
    if (!grid)
        return;
    // A combo box draws its list outside its own window: it lives beside the
    // grid, and the grid places it over the cell in its parent's coordinates.
    if (QD_editors_grid::isComboEditor(control_))
        control_->SetParent(grid->Parent());
    else
        control_->SetParent(grid);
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
        // Posted, not sent, so the control finishes handling the key before the grid reacts.
        PostMessageW(grid_->Handle(), MessageEditorKey, 0, 0);
        return true;
    default:
        key_ = 0;
        return false;
    }
}

bool QD_grid_capability::key_press(wchar_t& key)
{
    if (key == L'\r') {
        // Zeroing the character keeps a single-line edit from beeping on Enter.
        key = 0;
        if (BeepOnEnter)
            MessageBeep(0);
    }
    return false;
}

void QD_grid_capability::do_exit()
{
    if (grid_) {
        QD_editors_grid* grid = grid_;
        control_->SetVisible(false);
        grid->setLastKey(static_cast<wchar_t>(key_));
        grid->editor_exit();
        grid->UpdateRowHeight(grid->Row(), false);
        // Up and Down are replayed on the grid, using a copy because KeyDown can change its
        // argument.
        if (key_ == VK_UP || key_ == VK_DOWN) {
            WORD key = key_;
            grid->KeyDown(key, shift_);
        }
    }
    // Cleared so that a later exit without a navigation key does not replay this one.
    key_ = 0;
}
