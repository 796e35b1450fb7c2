// The library's combo box: the platform combo with the library's edit
// behaviour (focus colours, Esc back to the text of entry, Enter to the next
// control), owner-drawn items, a settable height of its edit part and a
// minimum width of its drop-down list.
#pragma once

#include "platform/vcl/stdctrls.h"
#include "qd/edit_behaviour.h"
#include "qd/grid_capability.h"
#include "qd/insert_mode.h"

#include <string>

class QD_combo : public TComboBox, public QD_insert_mode_control {
public:
    explicit QD_combo(TComponent* owner);

    virtual void save_contents() { saved_text_ = Text(); }
    virtual void return_contents() { SetText(saved_text_); }

    bool QDAutoSelect() const { return auto_select_; }
    void SetQDAutoSelect(bool value) { auto_select_ = value; }
    int ComboHeight() const { return combo_height_; }
    void set_combo_height(int height);
    TColor color(int index) const { return colors_.value[index]; }
    // Shows at the next entry or exit.
    void set_color(int index, TColor value);
    bool InsertMode() const { return insert_mode_; }
    void set_insert_mode(bool insert) override { insert_mode_ = insert; }
    void select_next() { qd_select_next(this); }
    // A list at least this wide when the control is narrower.
    void SetDropdownMinWidth(int width);
    // Serves the control as the in-cell editor of an editors grid.
    QD_grid_capability& gridCapability() { return grid_capability_; }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandle() override;
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void DoEnter() override;
    void DoExit() override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(wchar_t& key) override;
    void Change() override;

private:
    std::wstring saved_text_;
    std::wstring overwrite_;
    bool auto_select_ = true;
    int combo_height_ = 15;
    WORD last_key_ = 0;
    QD_edit_colors colors_;
    bool insert_mode_ = true;
    QD_grid_capability grid_capability_{this};
};
