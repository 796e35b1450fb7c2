/*
 * Builds and adjusts the popup menu of a grid. An item is known by its position 0 to 3, which
 * picks its caption, image and slot in the caller's array; the same array later turns a click's
 * sender back into the position.
 */
#include "qd/grids/grid_menu.h"

#include "platform/vcl/menus.h"
#include "qd/library_texts.h"

TPopupMenu* qd_make_grid_menu(TComponent* owner, TMenuItem* items[4], const std::function<void(TObject*)>& click)
{
    auto* menu = new TPopupMenu(owner);
    // The order here fixes what qd_menu_item_position reports, so a caller's index changes meaning
    // when entries are moved.
    const Qd_Text texts[4] = {Qd_Text::grid_choose_columns, Qd_Text::grid_export_into_file,
                              Qd_Text::grid_one_row_list, Qd_Text::grid_adjust_col_size};
    for (int i = 0; i < 4; ++i) {
        // Owned by the menu, so the pointers stored in items are valid only as long as the menu
        // lives.
        auto* item = new TMenuItem(menu);
        item->SetCaption(qd_localized_text(texts[i]));
        item->SetImageIndex(i);
        item->OnClick = click;
        menu->Items()->Add(item);
        items[i] = item;
    }
    return menu;
}

bool qd_menu_item_visible(const TMenuItem* item) { return item->Visible(); }

void qd_set_menu_item_visible(TMenuItem* item, bool visible) { item->SetVisible(visible); }

void qd_disable_menu_item(TMenuItem* item)
{
    item->SetEnabled(false);
    item->OnClick = nullptr;
}

void qd_set_menu_item_checked(TMenuItem* item, bool checked) { item->SetChecked(checked); }

void qd_popup_grid_menu(TPopupMenu* menu, TCustomImageList* images, int x, int y)
{
    menu->SetImages(images);
    menu->Popup(x, y);
}

int qd_menu_item_position(TObject* sender, TMenuItem* const items[4])
{
    for (int i = 0; i < 4; ++i)
        if (sender == items[i])
            return i;
    return -1;
}

TMenuItem* qd_append_menu_item(TPopupMenu* menu, const std::wstring& caption, int image,
                               const std::function<void(TObject*)>& click)
{
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    item->SetImageIndex(image);
    item->OnClick = click;
    menu->Items()->Add(item);
    return item;
}
