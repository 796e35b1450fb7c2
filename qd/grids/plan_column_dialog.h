// The plan's column dialog: a list of the columns with a visibility picture
// each, move up and down buttons, and a restore-defaults button.
#pragma once

#include "qd/size_form.h"

class TListView;
class TListItem;
class TButton;
class TCustomImageList;
class QD_Panel;
class QD_custom_button;

namespace QD {

class TColumns;
class TColumn;

class TColumnDialog : public TSizeForm {
public:
    TColumnDialog();

    // The picture list of the three tool buttons.
    void SetImages(TCustomImageList* list);
    // The list's state pictures.
    void SetStateImages(TCustomImageList* list);
    // One item per column in collection order; the first is selected.
    void Fill(TColumns* columns);
    // Modal; true when closed with OK.
    bool Execute();
    // The columns take the list's order and visibility.
    void Apply();
    void apply_design() override;

    void MoveUp();
    void MoveDown();
    void RestoreDefaults();

    TListView* List() const { return list_; }
    QD_custom_button* UpButton() const { return up_; }
    QD_custom_button* DownButton() const { return down_; }
    QD_custom_button* RestoreButton() const { return restore_; }

private:
    void update_buttons();
    void set_item(TListItem* item, TColumn* column);
    void move_item(int from, int to);
    void list_mouse_down(int x, int y);
    void list_mouse_up(int x, int y);

    TListView* list_ = nullptr;
    QD_Panel* bottom_panel_ = nullptr;
    QD_Panel* button_panel_ = nullptr;
    QD_Panel* tool_panel_ = nullptr;
    QD_Panel* bottom_line_ = nullptr;
    QD_Panel* right_line_ = nullptr;
    QD_Panel* client_panel_ = nullptr;
    TButton* ok_ = nullptr;
    TButton* cancel_ = nullptr;
    QD_custom_button* up_ = nullptr;
    QD_custom_button* down_ = nullptr;
    QD_custom_button* separator_ = nullptr;
    QD_custom_button* restore_ = nullptr;
    TCustomImageList* images_ = nullptr;
    TCustomImageList* state_images_ = nullptr;
    TListItem* pressed_item_ = nullptr;
    TColumns* columns_ = nullptr;
};

}  // namespace QD
