// The column chooser of a column grid: the grid's columns in display order
// with a check mark each; showing, hiding and moving a column applies to the
// grid at once, and closing writes the layout and tells the owner.
#pragma once

#include "qd/size_form.h"

class QD_column_grid;
class QD_Panel;
class QD_custom_button;
class TButton;
class TCheckBox;
class TCustomImageList;
class TListItem;
class TListView;

class Tdlg_cols : public TSizeForm {
public:
    explicit Tdlg_cols(QD_column_grid* grid);

    QD_Panel* pnl_down = nullptr;
    QD_Panel* pnl_down_buttons = nullptr;
    TButton* btn_ok = nullptr;
    QD_Panel* pnl_main = nullptr;
    TCustomImageList* images_cols = nullptr;
    QD_Panel* pnl_top = nullptr;
    QD_Panel* bar_left = nullptr;
    QD_custom_button* btn_move_up = nullptr;
    QD_custom_button* btn_move_down = nullptr;
    QD_custom_button* btn_default = nullptr;
    QD_Panel* pnl_check = nullptr;
    TCheckBox* btn_dolicz = nullptr;
    QD_Panel* pnl_hline = nullptr;
    QD_Panel* QD_Panel1 = nullptr;
    TListView* list = nullptr;
    TCustomImageList* images_checks = nullptr;

    QD_column_grid* grid() const { return grid_; }
    // The grid's display position an item stands for.
    static int item_position(const TListItem* item);

    void btn_default_click(TObject* sender);
    void btn_move_up_click(TObject* sender);
    void btn_move_down_click(TObject* sender);
    void list_mouse_down(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
    void list_mouse_up(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);

protected:
    void DoShow() override;

private:
    void exchange_with(int neighbour);

    QD_column_grid* grid_;
    TListItem* pressed_ = nullptr;
};

// Fills the dialog's list from its grid.
void load_cols_to_list(Tdlg_cols* dialog);
