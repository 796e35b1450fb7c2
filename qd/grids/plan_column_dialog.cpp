/*
 * Lets the user reorder, show and hide the plan's columns in a modal list. Each list item carries
 * its column as data and its visibility as a state number, and the moves and clicks change the
 * items. Order and visibility reach the columns when Apply runs after OK. ShowColumnDialog gives
 * the sequence: images, Fill, Execute, Apply, then a repaint. The first item is pinned: it can be
 * neither moved nor toggled, and its state number is raised by 2 to mark that.
 */
#include "qd/grids/plan_column_dialog.h"

#include "platform/vcl/comctrls.h"
#include "platform/vcl/stdctrls.h"
#include "qd/custom_button.h"
#include "qd/grids/dialog_parts.h"
#include "qd/grids/plan.h"
#include "qd/panel.h"

#include <algorithm>

namespace QD {


TColumnDialog::TColumnDialog()
{
    SetCaption(L"Zarządzanie kolumnami");
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poMainFormCenter);

    bottom_panel_ = qd_make_dialog_panel(this, alBottom, bvNone, 2);
    bottom_panel_->SetBorderWidth(4);
    bottom_panel_->SetHeight(33);
    bottom_panel_->SetParentColor(true);
    button_panel_ = qd_make_dialog_panel(bottom_panel_, alRight, bvNone, -1);
    button_panel_->SetWidth(195);
    button_panel_->SetParentColor(true);
    ok_ = new TButton(button_panel_);
    ok_->SetParent(button_panel_);
    ok_->SetCaption(L"OK");
    ok_->SetBounds(0, 0, 90, 25);
    ok_->SetDefault(true);
    // A button with a modal result closes the form with that value, which Execute compares with
    // mrOk; no click handler is needed.
    ok_->SetModalResult(mrOk);
    cancel_ = new TButton(button_panel_);
    cancel_->SetParent(button_panel_);
    cancel_->SetCaption(L"Anuluj");
    cancel_->SetBounds(100, 0, 90, 25);
    cancel_->SetCancel(true);
    cancel_->SetModalResult(mrCancel);

    bottom_line_ = qd_make_dialog_panel(this, alBottom, bvLowered, 0);
    bottom_line_->SetHeight(2);
    tool_panel_ = qd_make_dialog_panel(this, alRight, bvNone, 1);
    tool_panel_->SetWidth(32);
    tool_panel_->SetBorderWidth(2);
    tool_panel_->SetFullRepaint(false);
    right_line_ = qd_make_dialog_panel(this, alRight, bvLowered, 0);
    right_line_->SetWidth(2);
    client_panel_ = qd_make_dialog_panel(this, alClient, bvNone, 1);
    client_panel_->SetBorderWidth(0);
    client_panel_->SetTabOrder(0);

    list_ = new TListView(client_panel_);
    list_->SetParent(client_panel_);
    list_->SetAlign(alClient);
    list_->SetBorderStyle(bsNone);
    list_->SetViewStyle(vsReport);
    list_->SetRowSelect(true);
    list_->SetReadOnly(true);
    list_->SetTabOrder(0);
    list_->SetParentColor(false);
    list_->SetDoubleBuffered(true);
    TListColumn* state = list_->AddColumn(L"", 25);
    // Equal limits keep the state icon column at a fixed width.
    state->MinWidth = 25;
    state->MaxWidth = 25;
    TListColumn* name = list_->AddColumn(L"Nazwa", 50);
    name->AutoSize = true;
    list_->ColumnsChanged();
    // The handler uses the arrow buttons, which are created further down. That works because the
    // list is empty until Fill, so nothing can be selected earlier.
    list_->OnSelectItem = [this](TObject*, TListItem*, bool) { update_buttons(); };
    list_->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbLeft)
            list_mouse_down(x, y);
    };
    list_->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
        if (button == mbLeft)
            list_mouse_up(x, y);
        // Cleared after the comparison in list_mouse_up, and for every button, so that a press
        // counts for one release at most.
        pressed_item_ = nullptr;
    };

    // In a VCL hint the part before the bar is the pop-up text and the part after it is the long
    // hint.
    up_ = qd_make_tool_button(tool_panel_, 28, L"Przesuń w górę|Przesuwa kolumnę w górę");
    up_->setImageIndex(2);
    up_->SetPosition(BP_LEFT);
    up_->SetVertical(true);
    down_ = qd_make_tool_button(tool_panel_, 28, L"Przesuń w dół|Przesuwa kolumnę w dół");
    down_->setImageIndex(3);
    down_->SetPosition(BP_RIGHT);
    down_->SetVertical(true);
    separator_ = qd_make_tool_button(tool_panel_, 8, L"");
    separator_->setSeparator(true);
    separator_->SetEnabled(false);
    restore_ = qd_make_tool_button(tool_panel_, 28, L"Przywróć domyślne|Przywraca domyślne ustawienie kolumn");
    restore_->setImageIndex(4);
    up_->OnClick = [this](TObject*) { MoveUp(); };
    down_->OnClick = [this](TObject*) { MoveDown(); };
    restore_->OnClick = [this](TObject*) { RestoreDefaults(); };
}

void TColumnDialog::apply_design()
{
    TSizeForm::apply_design();
    list_->SetColor(clWhite);
    // The step is relative to the font size found after the base class has run, so the base call
    // has to come first.
    list_->Font()->SetSize(list_->Font()->Size() + 1);
}

void TColumnDialog::SetImages(TCustomImageList* list)
{
    if (images_ == list)
        return;
    images_ = list;
    for (QD_custom_button* button : {up_, down_, restore_})
        button->setImageList(list);
}

void TColumnDialog::SetStateImages(TCustomImageList* list)
{
    state_images_ = list;
    // The state number selects the image, so the image list must be ordered to match: 0 hidden, 1
    // shown, 2 and 3 the same for the pinned column.
    list_->SetStateImages(list);
}

// Fills an item from the column's stored visibility, not from the state shown in the list. A
// caller that rebuilds an item during editing has to put its state back afterwards.
void TColumnDialog::set_item(TListItem* item, TColumn* column)
{
    item->SetData(column);
    item->SubItems()->Clear();
    item->SubItems()->Add(qd_one_line(column->Caption()));
    item->SetStateIndex(column->Visible() ? 1 : 0);
}

void TColumnDialog::Fill(TColumns* columns)
{
    columns_ = columns;
    TListItems* items = list_->Items();
    items->Clear();
    for (int i = 0; i < columns->Count(); ++i)
        set_item(items->Add(), columns->Item(i));
    if (items->Count() > 0) {
        // Adding 2 keeps the parity, so an odd number still means visible: 1 becomes 3 and 0
        // becomes 2.
        items->Item(0)->SetStateIndex(items->Item(0)->StateIndex() + 2);
        list_->SetSelected(items->Item(0));
    }
    // With no columns nothing is selected, the index becomes -1 and both arrows are disabled.
    update_buttons();
    SetClientHeight(columns->Count() * 21 + 60);
}

bool TColumnDialog::Execute()
{
    return ShowModal() == mrOk;
}

void TColumnDialog::Apply()
{
    TListItems* items = list_->Items();
    for (int i = 0; i < items->Count(); ++i) {
        auto* column = static_cast<TColumn*>(items->Item(i)->Data());
        // Going upward from 0 keeps finished places intact: a column not yet placed sits at i or
        // later, so moving it to i shifts only columns from i on.
        column->SetIndex(i);
        column->SetVisible(items->Item(i)->StateIndex() % 2 == 1);
    }
}

void TColumnDialog::update_buttons()
{
    TListItem* item = list_->Selected();
    int index = item ? item->Index() : -1;
    int count = list_->Items()->Count();
    // Index 1 cannot go up, because it would push the pinned column out of place 0.
    up_->SetEnabled(index > 1);
    down_->SetEnabled(index > 0 && index < count - 1);
}

void TColumnDialog::move_item(int from, int to)
{
    TListItems* items = list_->Items();
    items->BeginUpdate();
    TListItem* item = items->Item(from);
    // State and column are read before the deletion, since the item is gone after it.
    int state = item->StateIndex();
    auto* column = static_cast<TColumn*>(item->Data());
    items->Delete(from);
    // The target counts places after the deletion. Moving 1 to 2 deletes row 1, the old row 2
    // slides to 1, and the insertion at 2 lands behind it.
    TListItem* moved = items->Insert(to);
    set_item(moved, column);
    // set_item has just written the column's stored visibility; this brings back a change the user
    // has not confirmed yet.
    moved->SetStateIndex(state);
    items->EndUpdate();
    list_->SetSelected(moved);
    update_buttons();
}

void TColumnDialog::MoveUp()
{
    TListItem* item = list_->Selected();
    // Repeats the limit of update_buttons, so the pinned row holds even when the method is called
    // without the button.
    if (!item || item->Index() < 2)
        return;
    move_item(item->Index(), item->Index() - 1);
}

void TColumnDialog::MoveDown()
{
    TListItem* item = list_->Selected();
    if (!item || item->Index() == 0 || item->Index() >= list_->Items()->Count() - 1)
        return;
    move_item(item->Index(), item->Index() + 1);
}

void TColumnDialog::RestoreDefaults()
{
    TListItems* items = list_->Items();
    items->BeginUpdate();
    // Collection IDs are handed out in rising order as columns are created and do not change when
    // they are moved, so sorting by ID restores the creation order.
    list_->CustomSort(
        [](TListItem* a, TListItem* b, int) {
            int ia = static_cast<TColumn*>(a->Data())->ID();
            int ib = static_cast<TColumn*>(b->Data())->ID();
            return ia < ib ? -1 : ia > ib ? 1 : 0;
        },
        0);
    for (int i = 0; i < items->Count(); ++i) {
        TListItem* item = items->Item(i);
        auto* column = static_cast<TColumn*>(item->Data());
        item->SetStateIndex((column->DefaultVisible ? 1 : 0) + (i == 0 ? 2 : 0));
        column->RestoreDefaultWidth();
    }
    items->EndUpdate();
    // Sorting can change the index of the selected item without a new selection, so the arrows are
    // refreshed explicitly.
    update_buttons();
}

// Remembers the item only when the press hits its state icon. The toggle happens on release, and
// only over the same icon, so dragging away cancels it.
void TColumnDialog::list_mouse_down(int x, int y)
{
    pressed_item_ = nullptr;
    if (list_->GetHitTestInfoAt(x, y).Contains(htOnStateIcon))
        pressed_item_ = list_->GetItemAt(x, y);
}

void TColumnDialog::list_mouse_up(int x, int y)
{
    TListItem* item = list_->GetItemAt(x, y);
    if (!item || item != pressed_item_ || !list_->GetHitTestInfoAt(x, y).Contains(htOnStateIcon))
        return;
    if (item->StateIndex() >= 2)
        return;  // the first column is always shown
    int state = item->StateIndex() == 0 ? 1 : 0;
    item->SetStateIndex(state);
    auto* column = static_cast<TColumn*>(item->Data());
    // LinkedColumn holds a collection ID, which stays valid when rows are moved; -1 means no link.
    if (column->LinkedColumn == -1)
        return;
    TListItems* items = list_->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TListItem* other = items->Item(i);
        // The linked item receives the new state instead of being toggled, so the two agree even
        // if they differed before. The link is followed one step, and a pinned item keeps its
        // state.
        if (static_cast<TColumn*>(other->Data())->ID() == column->LinkedColumn && other->StateIndex() < 2)
            other->SetStateIndex(state);
    }
}

void TColumns::ShowColumnDialog()
{
    TColumnDialog dialog;
    dialog.SetImages(plan_->Images());
    dialog.SetStateImages(plan_->CheckImages());
    dialog.Fill(this);
    if (dialog.Execute()) {
        dialog.Apply();
        // The day axis begins where the columns end, so a changed set of columns affects both
        // parts.
        plan_->InvalidateColumns();
        plan_->InvalidatePlan();
    }
}

}  // namespace QD
