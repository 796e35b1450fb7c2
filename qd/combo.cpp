/*
 * Adds entry colours, text restoring, key navigation and item drawing to the platform combo box.
 * DoEnter stores the text that Esc brings back in KeyDown, and DoExit restores the colours. Keys
 * pass through the base class first and then through grid_capability_, which can take them before
 * Enter moves to the next control.
 */
#include "qd/combo.h"

QD_combo::QD_combo(TComponent* owner) : TComboBox(owner) {}

void QD_combo::set_color(int index, TColor value)
{
    if (index < 0 || index > QD_COLOR_ACTV_BKGR)
        return;
    colors_.value[index] = value;
    TComboBox::Update();
}

void QD_combo::set_combo_height(int height)
{
    // The height is kept even without a window; CreateHandle applies it once one exists. Item -1
    // addresses the edit part, not the list rows.
    combo_height_ = height;
    if (HandleAllocated())
        Perform(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height);
}

void QD_combo::SetDropdownMinWidth(int width)
{
    if (Width() < width)
        Perform(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void QD_combo::CreateParams(TCreateParams& params)
{
    TComboBox::CreateParams(params);
    params.Style |= CBS_OWNERDRAWVARIABLE;
}

void QD_combo::CreateHandle()
{
    TComboBox::CreateHandle();
    set_combo_height(combo_height_);
}

void QD_combo::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        // An assigned handler replaces the drawing below entirely, background included.
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->FillRect(Rect);
    RECT r = Rect;
    r.left += 3;
    // An index outside the list, such as -1 for no selection, draws an empty item.
    std::wstring text = Index >= 0 && Index < Items()->Count() ? Items()->Get(Index) : std::wstring();
    DrawTextW(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void QD_combo::DoEnter()
{
    qd_apply_edit_colors(this, colors_, true, false);
    save_contents();
    if (auto_select_)
        SelectAll();
    TComboBox::DoEnter();
}

void QD_combo::DoExit()
{
    qd_apply_edit_colors(this, colors_, false, false);
    TComboBox::DoExit();
    grid_capability_.do_exit();
}

void QD_combo::KeyDown(WORD& key, TShiftState shift)
{
    last_key_ = key;
    // The list opens before the base class sees the arrow key.
    if ((key == VK_UP || key == VK_DOWN) && AutoDropDown() && !DroppedDown())
        SetDroppedDown(true);
    TComboBox::KeyDown(key, shift);
    if (key == VK_ESCAPE) {
        return_contents();
        if (auto_select_)
            SelectAll();
    }
    // Enter only moves on: the chosen item stays as it was.
    int index = ItemIndex();
    // Up and Down belong to the list.
    bool taken = key != VK_UP && key != VK_DOWN && grid_capability_.key_down(key, shift);
    // A key that the grid has taken must not also move the focus.
    if (key == VK_RETURN && !taken)
        select_next();
    // The index was read after the base class and Esc had acted, so only a change made by the grid
    // or by select_next is undone.
    if (ItemIndex() != index)
        SetItemIndex(index);
}

void QD_combo::KeyPress(wchar_t& key)
{
    // Overwrite typing has to run before the base class handles the character.
    if (!insert_mode_)
        qd_overwrite_typing(this, overwrite_, key);
    TComboBox::KeyPress(key);
    grid_capability_.key_press(key);
}

void QD_combo::Change()
{
    TComboBox::Change();
    last_key_ = 0;
}
