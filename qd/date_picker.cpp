/*
 * Extends the VCL date picker so that it can stand alone or serve as a grid's cell editor: DoEnter
 * saves the date that Esc puts back, and exits and keys are passed on to grid_capability_.
 */
#include "qd/date_picker.h"

QD_date_picker::QD_date_picker(TComponent* owner) : TDateTimePicker(owner) {}

void QD_date_picker::set_color(int index, TColor value)
{
    if (index < 0 || index > QD_COLOR_ACTV_BKGR)
        return;
    colors_.value[index] = value;
    TDateTimePicker::Update();
}

void QD_date_picker::set_combo_height(int height)
{
    // Kept even without a window, so that CreateHandle can send it to each new one; an item index
    // of -1 addresses the selection field.
    combo_height_ = height;
    if (HandleAllocated())
        Perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

void QD_date_picker::CreateHandle()
{
    TDateTimePicker::CreateHandle();
    set_combo_height(combo_height_);
}

void QD_date_picker::DoEnter()
{
    Update();
    aborted_ = false;
    qd_apply_edit_colors(this, colors_, true, false);
    save_contents();
    TDateTimePicker::DoEnter();
}

void QD_date_picker::DoExit()
{
    Update();
    qd_apply_edit_colors(this, colors_, false, false);
    TDateTimePicker::DoExit();
    grid_capability_.do_exit();
}

void QD_date_picker::KeyDown(WORD& key, TShiftState shift)
{
    last_key_ = key;
    TDateTimePicker::KeyDown(key, shift);
    if (key == VK_ESCAPE) {
        return_contents();
        aborted_ = true;
    }
    // Up and Down change the date.
    bool taken = key != VK_UP && key != VK_DOWN && grid_capability_.key_down(key, shift);
    // Enter moves on just when the grid has not used it.
    if (key == VK_RETURN && !taken)
        select_next();
}

void QD_date_picker::KeyPress(wchar_t& key)
{
    TDateTimePicker::KeyPress(key);
    grid_capability_.key_press(key);
}
