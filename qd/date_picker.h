// The library's date edit: focus colours, Esc back to the date of entry,
// Enter to the next control and a settable height of the selection field.
#pragma once

#include "platform/vcl/comctrls.h"
#include "qd/edit_behaviour.h"
#include "qd/grid_capability.h"

class QD_date_picker : public TDateTimePicker {
public:
    explicit QD_date_picker(TComponent* owner);

    TColor color(int index) const { return colors_.value[index]; }
    // Shows at the next entry or exit.
    void set_color(int index, TColor value);
    bool InsertMode() const { return insert_mode_; }
    void set_insert_mode(bool insert) { insert_mode_ = insert; }
    int ComboHeight() const { return combo_height_; }
    void set_combo_height(int height);
    // Esc was pressed since the picker was entered.
    bool Aborted() const { return aborted_; }
    void select_next() { qd_select_next(this); }

    void save_contents() { saved_ = Date(); }
    void return_contents() { SetDate(saved_); }
    // Serves the control as the in-cell editor of an editors grid.
    QD_grid_capability& gridCapability() { return grid_capability_; }

protected:
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    void CreateHandle() override;

private:
    TDateTime saved_;
    WORD last_key_ = 0;
    QD_edit_colors colors_;
    QD_grid_capability grid_capability_{this};
    bool insert_mode_ = true;
    int combo_height_ = 15;
    bool aborted_ = false;
};
