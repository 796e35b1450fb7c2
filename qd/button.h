// A panel-like button with a gradient face, an image, an icon and a check
// mark; a click checks it and unchecks its sibling QD_Buttons.
#pragma once

#include "platform/vcl/extctrls.h"
#include "platform/vcl/imglist.h"
#include "qd/colors.h"

#include <memory>

enum BUTTON_TYPE { bt_BUTTON, bt_RADIO_BUTTON };
enum ALIGN_TYPE { at_TOP, at_CENTER, at_BOTTOM };

class QD_Button : public TPanel {
public:
    explicit QD_Button(TComponent* owner);
    ~QD_Button() override;

    TCustomImageList* ImageList() const { return image_list_; }
    void set_img_list(TCustomImageList* list);
    TCustomImageList* IconList() const { return icon_list_; }
    void set_icon_list(TCustomImageList* list);
    int ImageIndex() const { return image_index_; }
    void set_img_i(int index);
    int ImageCheckIndex() const { return check_index_; }
    void set_check_i(int index);
    int IconIndex() const { return icon_index_; }
    void set_icon_i(int index);
    bool get_enabled() const { return Enabled(); }
    void set_enabled(bool value);
    bool Checked() const { return checked_; }
    void set_checked(bool value);
    BUTTON_TYPE Type() const { return type_; }
    void SetType(BUTTON_TYPE type) { type_ = type; }
    ALIGN_TYPE ImageAlign() const { return image_align_; }
    void SetImageAlign(ALIGN_TYPE align);
    QD_Colors* Colors() const { return colors_.get(); }
    // 1 enabled, 2 and hovered, 5 enabled and checked, 6 and hovered, 4 disabled, 8 disabled and checked.
    int get_btn_state() const;
    // The colour set's change handler.
    void change_colors();

    void WndProc(TMessage& message) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    TCustomImageList* image_list_ = nullptr;
    TCustomImageList* icon_list_ = nullptr;
    int image_index_ = -1;
    int check_index_ = -1;
    int icon_index_ = -1;
    bool checked_ = false;
    BUTTON_TYPE type_ = bt_BUTTON;
    ALIGN_TYPE image_align_ = at_CENTER;
    std::unique_ptr<QD_Colors> colors_;
    bool pressed_ = false;
    bool hover_ = false;
};
