// The column grid's four-item header menu, kept apart from the grid's own
// code: the platform's menu and standard-control headers cannot be seen
// together by one source file.
#pragma once

#include <functional>
#include <string>

class TComponent;
class TCustomImageList;
class TMenuItem;
class TObject;
class TPopupMenu;

// The menu (owned by owner) with its four items, in position order, each
// with the image index of its position and click as handler.
TPopupMenu* qd_make_grid_menu(TComponent* owner, TMenuItem* items[4], const std::function<void(TObject*)>& click);
// Appends one more item to a menu.
TMenuItem* qd_append_menu_item(TPopupMenu* menu, const std::wstring& caption, int image,
                               const std::function<void(TObject*)>& click);
bool qd_menu_item_visible(const TMenuItem* item);
void qd_set_menu_item_visible(TMenuItem* item, bool visible);
// A disabled item without handler.
void qd_disable_menu_item(TMenuItem* item);
void qd_set_menu_item_checked(TMenuItem* item, bool checked);
// The position of the item that sent a click; -1 for another sender.
int qd_menu_item_position(TObject* sender, TMenuItem* const items[4]);
void qd_popup_grid_menu(TPopupMenu* menu, TCustomImageList* images, int x, int y);
