/*
 * Shows a grid's columns in a modal list where the user reorders them, ticks them on or off and
 * restores the defaults. load_cols_to_list fills the list from the grid before the dialog is
 * shown, since DoShow sizes the window by the items. Moves and ticks go to the grid as they are
 * made, so closing undoes nothing; only the checkbox below the list waits until the dialog has
 * closed. Each item carries a grid column position, which links a row to its column in every later
 * step.
 */
#include "qd/grids/column_dialog.h"

#include "platform/vcl/comctrls.h"
#include "platform/vcl/imglist.h"
#include "platform/vcl/stdctrls.h"
#include "qd/custom_button.h"
#include "qd/grids/column_grid.h"
#include "qd/grids/dialog_parts.h"
#include "qd/library_texts.h"
#include "qd/panel.h"

#include <cstdint>
#include <typeinfo>

namespace {

// The four 13 x 13 states: not shown, shown, and both not changeable.
TCustomImageList* MakeCheckImages(TComponent* owner)
{
    auto* images = new TCustomImageList(owner, 13, 13);
    // The loop adds the pictures in state order, so a state number is also its image index. An odd
    // state has the tick and a state of 2 or more is grey: 3 is a grey tick, 2 a grey empty box.
    for (int state = 0; state < 4; ++state) {
        TBitmap picture(13, 13);
        TCanvas* c = picture.Canvas();
        c->Brush()->SetColor(clFuchsia);
        c->FillRect(TRect(0, 0, 13, 13));
        const TColor ink = state >= 2 ? clGray : clBlack;
        c->Brush()->SetColor(clWhite);
        c->Pen()->SetColor(ink);
        c->Rectangle(0, 0, 13, 13);
        if (state % 2 == 1) {
            c->Pen()->SetWidth(2);
            c->MoveTo(3, 6);
            c->LineTo(5, 9);
            c->LineTo(10, 3);
        }
        images->AddMasked(&picture, clFuchsia);
    }
    return images;
}

} // namespace

Tdlg_cols::Tdlg_cols(QD_column_grid* grid) : grid_(grid)
{
    SetCaption(qd_localized_text(Qd_Text::grid_choose_columns));
    SetBorderIcons(TBorderIcons{biSystemMenu});
    SetPosition(poMainFormCenter);
    SetClientSize(352, 332);
    Constraints()->SetMinWidth(240);
    Constraints()->SetMinHeight(212);

    pnl_down = qd_make_dialog_panel(this, alBottom, bvNone, 2);
    pnl_down->SetHeight(33);
    pnl_down->SetBorderWidth(4);
    pnl_down_buttons = qd_make_dialog_panel(pnl_down, alRight, bvNone, 2);
    pnl_down_buttons->SetWidth(124);
    btn_ok = new TButton(pnl_down_buttons);
    btn_ok->SetParent(pnl_down_buttons);
    btn_ok->SetBounds(30, 0, 90, 25);
    btn_ok->SetCaption(qd_localized_text(Qd_Text::common_close));
    // Enter and Esc both press this one button, so every way of closing by key gives mrOk; there
    // is no separate cancel because the grid already has the changes.
    btn_ok->SetDefault(true);
    btn_ok->SetCancel(true);
    btn_ok->SetModalResult(mrOk);

    pnl_hline = qd_make_dialog_panel(this, alBottom, bvLowered, 0);
    pnl_hline->SetHeight(2);
    pnl_top = qd_make_dialog_panel(this, alRight, bvNone, 1);
    pnl_top->SetWidth(32);
    bar_left = qd_make_dialog_panel(pnl_top, alTop, bvNone, -1);
    bar_left->SetHeight(96);
    bar_left->SetBorderWidth(2);
    bar_left->SetShowHint(true);
    btn_move_up = qd_make_tool_button(bar_left, 28, qd_localized_text(Qd_Text::grid_move_up));
    btn_move_up->setImageIndex(1);
    btn_move_up->SetPosition(BP_LEFT);
    btn_move_up->SetVertical(true);
    btn_move_down = qd_make_tool_button(bar_left, 28, qd_localized_text(Qd_Text::grid_move_down));
    btn_move_down->setImageIndex(2);
    btn_move_down->SetPosition(BP_CENTER);
    btn_move_down->SetVertical(true);
    btn_default = qd_make_tool_button(bar_left, 28, qd_localized_text(Qd_Text::grid_get_defaults));
    btn_default->setImageIndex(0);
    btn_default->SetPosition(BP_RIGHT);
    btn_default->SetVertical(true);
    // The buttons' pictures are drawn glyphs: up, down and back to defaults.
    const wchar_t* glyphs[3] = {L"\u25B2", L"\u25BC", L"\u21BA"};
    QD_custom_button* tools[3] = {btn_move_up, btn_move_down, btn_default};
    // The buttons stack 28 pixels apart, with tops at 2, 30 and 58.
    for (int i = 0; i < 3; ++i) {
        tools[i]->SetCaption(glyphs[i]);
        tools[i]->setShowCaption(true);
        tools[i]->SetTop(2 + 28 * i);
    }
    QD_Panel1 = qd_make_dialog_panel(this, alRight, bvLowered, 0);
    QD_Panel1->SetWidth(2);

    pnl_main = qd_make_dialog_panel(this, alClient, bvNone, 0);
    pnl_main->SetBorderWidth(4);
    pnl_check = qd_make_dialog_panel(pnl_main, alBottom, bvNone, 0);
    pnl_check->SetHeight(26);
    btn_dolicz = new TCheckBox(pnl_check);
    btn_dolicz->SetParent(pnl_check);
    btn_dolicz->SetBounds(0, 5, 300, 17);
    btn_dolicz->SetAnchors(TAnchors{akLeft, akTop, akRight});
    btn_dolicz->SetCaption(L"Doliczaj kolumnę");

    images_checks = MakeCheckImages(this);
    list = new TListView(pnl_main);
    list->SetParent(pnl_main);
    list->SetAlign(alClient);
    list->SetViewStyle(vsReport);
    list->SetReadOnly(true);
    list->SetRowSelect(true);
    list->SetColumnClick(false);
    list->SetDoubleBuffered(true);
    list->SetStateImages(images_checks);
    // The first column holds only the state icon; the column's name goes into the second one as
    // subitem 0, which is where exchange_with looks for it.
    list->AddColumn(L"", 25);
    list->AddColumn(qd_localized_text(Qd_Text::common_name), 50)->AutoSize = true;
    list->ColumnsChanged();

    btn_move_up->OnClick = [this](TObject* sender) { btn_move_up_click(sender); };
    btn_move_down->OnClick = [this](TObject* sender) { btn_move_down_click(sender); };
    btn_default->OnClick = [this](TObject* sender) { btn_default_click(sender); };
    // A tick changes only when press and release hit the same icon, so both mouse events are
    // needed.
    list->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        list_mouse_down(s, b, sh, x, y);
    };
    list->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { list_mouse_up(s, b, sh, x, y); };
    // Columns the user may not change are listed in grey.
    list->OnCustomDrawItem = [](TCustomListView* sender, TListItem* item, TCustomDrawState, bool& defaultDraw) {
        if (item->StateIndex() > 1)
            sender->Canvas()->Font()->SetColor(clGray);
        defaultDraw = true;
    };
}

// The number is kept in the data pointer itself, so there is nothing to free and the pointer must
// never be followed.
int Tdlg_cols::item_position(const TListItem* item)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(item->Data()));
}

void load_cols_to_list(Tdlg_cols* dialog)
{
    QD_column_grid* grid = dialog->grid();
    TListItems* items = dialog->list->Items();
    items->BeginUpdate();
    items->Clear();
    const int alignId = grid->initData().alignColId;
    for (int p = 0; p < grid->ColCount(); ++p) {
        const int id = grid->get_col_id(p);
        // Columns that are missing or not Visible get no row, so row index and column position can
        // differ: with position 2 left out, rows 0, 1, 2 carry positions 0, 1, 3. A column that is
        // merely hidden is still listed, without its tick.
        QD_column* c = grid->column(id);
        if (!c || !c->Visible())
            continue;
        std::wstring text = qd_one_line(c->Caption);
        if (p == 0 && text.empty())
            text = qd_localized_text(Qd_Text::grid_selection);
        TListItem* item = items->Add();
        item->SubItems()->Add(text);
        item->SetData(reinterpret_cast<void*>(static_cast<std::intptr_t>(p)));
        // The low part says hidden or shown, and adding 2 locks the row: a shown column with id 0
        // becomes 3, which list_mouse_up refuses to toggle.
        int state = grid->getColHidden(id) ? 0 : 1;
        if (id == alignId || id == 0 || c->Disabled || c->Align)
            state += 2;
        item->SetStateIndex(state);
    }
    items->EndUpdate();
    dialog->btn_dolicz->SetEnabled(alignId != -1);
    dialog->btn_dolicz->SetChecked(grid->AlignColNumber() != -1);
    // Without such a column the checkbox gets the general caption, otherwise one that ends in the
    // column's own caption.
    QD_column* align = grid->column(alignId);
    dialog->btn_dolicz->SetCaption(align ? qd_localized_text(Qd_Text::grid_calc_column) + L" " + align->Caption
                                         : qd_localized_text(Qd_Text::grid_calc_columns));
}

void Tdlg_cols::DoShow()
{
    TSizeForm::DoShow();
    TListItems* items = list->Items();
    if (items->Count() > 0) {
        // The item rectangle comes from the native list, so its window must exist before the
        // measuring.
        list->HandleNeeded();
        // The list grows to show every item below its header, however many.
        TRect first = items->Item(0)->DisplayRect(TListItem::drBounds);
        const int header = first.Top;
        const int item = first.Height();
        // One row more than the items is allowed for. With a header of 20, rows of 17 and five
        // items, that is 20 + 17 * 6 + 33 + 26 + 2 * 4 = 189.
        SetClientHeight(header + item * (items->Count() + 1) + pnl_down->Height() + pnl_check->Height() +
                        2 * pnl_main->BorderWidth());
    }
    // The first row cannot be moved, so the selection starts on the second, where the move buttons
    // can work.
    if (items->Count() > 1)
        list->SetSelected(items->Item(1));
    list->SetParentColor(false);
    list->SetColor(clWhite);
}

// Swaps the selected row with a neighbour, in the grid first and then in the list. The callers
// make sure that a row is selected and that the neighbour exists. With rows carrying positions 1
// and 3, the grid exchanges columns 1 and 3 and skips the unlisted one between them.
void Tdlg_cols::exchange_with(int neighbour)
{
    TListItem* item = list->Selected();
    TListItems* items = list->Items();
    TListItem* other = items->Item(neighbour);
    grid_->ExchangeColumns(item_position(item), item_position(other), true);
    // The items keep their positions and swap what they show.
    const int state = item->StateIndex();
    item->SetStateIndex(other->StateIndex());
    other->SetStateIndex(state);
    const std::wstring text = item->SubItems()->Get(0);
    item->SubItems()->Put(0, other->SubItems()->Get(0));
    other->SubItems()->Put(0, text);
    // The selection follows the moved column, so repeated clicks carry it further.
    list->SetSelected(other);
}

void Tdlg_cols::btn_move_up_click(TObject*)
{
    TListItem* item = list->Selected();
    // Row 1 may not move up, as that would displace row 0. Locked rows do move: the lock concerns
    // only the tick.
    if (item && item->Index() >= 2)
        exchange_with(item->Index() - 1);
}

void Tdlg_cols::btn_move_down_click(TObject*)
{
    TListItem* item = list->Selected();
    if (item && item->Index() > 0 && item->Index() < list->Items()->Count() - 1)
        exchange_with(item->Index() + 1);
}

void Tdlg_cols::btn_default_click(TObject*)
{
    grid_->set_to_default();
    // Order and hidden columns may have changed, so the rows are built anew; the checkbox is also
    // set back to the grid's value.
    load_cols_to_list(this);
}

void Tdlg_cols::list_mouse_down(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    pressed_ = nullptr;
    if (button == mbLeft && list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon))
        pressed_ = list->GetItemAt(x, y);
}

void Tdlg_cols::list_mouse_up(TObject*, TMouseButton button, TShiftState, int x, int y)
{
    // The pressed item is forgotten first, so each press counts for one release at most.
    TListItem* item = pressed_;
    pressed_ = nullptr;
    if (button != mbLeft || !item || list->GetItemAt(x, y) != item ||
        !list->GetHitTestInfoAt(x, y).Contains(htOnStateIcon) || item->StateIndex() > 1)
        return;
    const int state = item->StateIndex() == 0 ? 1 : 0;
    item->SetStateIndex(state);
    const int id = grid_->get_col_id(item_position(item));
    const bool hidden = grid_->getColHidden(id);
    // The grid is called only when its own state differs from the new tick.
    if (state == 1 && hidden)
        grid_->setColHidden(id, false);
    else if (state == 0 && !hidden)
        grid_->setColHidden(id, true);
}

// The grid's side --------------------------------------------------------------------------------

void QD_column_grid::executeColumnDialog()
{
    auto* dialog = new Tdlg_cols(this);
    load_cols_to_list(dialog);
    dialog->SetColor(Colors()->GradientLo());
    for (int i = 0; i < dialog->ControlCount(); ++i) {
        auto* panel = dynamic_cast<QD_Panel*>(dialog->Controls(i));
        // The exact type is compared, so panels of derived classes keep their colours; only direct
        // children of the dialog are visited.
        if (panel && typeid(*panel) == typeid(QD_Panel))
        {
            panel->set_colors(1, Colors()->BorderHi());
            panel->set_colors(0, Colors()->BorderLo());
        }
    }
    dialog->ShowModal();
    WriteColumnsToConfig();
    // The checkbox is read while the dialog still exists. It is disabled when the grid has no
    // column id for it, and then nothing is changed here.
    if (dialog->btn_dolicz->Enabled()) {
        if (dialog->btn_dolicz->Checked()) {
            setAlignColId(FInit.alignColId);
            // The column's present width becomes its minimum.
            if (QD_column* align = column(FInit.alignColId))
                SetAlignColMinWidth(align->Width);
        } else {
            SetAlignColNumber(-1);
        }
    }
    delete dialog;
    // Called after the dialog is deleted, so a handler sees the grid in its final state.
    if (OnColumnDialogClose)
        OnColumnDialogClose(this);
}
