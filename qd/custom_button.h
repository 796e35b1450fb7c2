// The tool button of every plugin form: an image from an image list (or the
// glyph) and/or a caption, an optional separator look, a drop-down part that
// opens the popup menu (filled from a menu item each time), and a face
// painted by three class-wide painters so all buttons follow one skin.
#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/imglist.h"

#include <functional>

// Place in a button group; stored only.
enum QD_BUTTON_POS { BP_NONE, BP_LEFT, BP_CENTER, BP_RIGHT };

class QD_custom_button;
class TMenuItem;

// Paints a button's face for one state (the closure carries its data word).
using QD_button_painter = std::function<void(QD_custom_button* button, TCanvas* canvas)>;

class QD_custom_button : public TSpeedButton {
public:
    explicit QD_custom_button(TComponent* owner);
    ~QD_custom_button() override;

    // The class-wide painters of the normal, hover and pressed faces.
    static QD_button_painter m_draw_normal;
    static QD_button_painter m_draw_hover;
    static QD_button_painter m_draw_down;

    TCustomImageList* ImageList() const { return image_list_; }
    void setImageList(TCustomImageList* list);
    int ImageIndex() const { return image_index_; }
    void setImageIndex(int index);
    TMenuItem* MenuItem() const { return menu_item_; }
    void setMenuItem(TMenuItem* item);
    bool Separator() const { return separator_; }
    void setSeparator(bool value);
    bool ShowCaption() const { return show_caption_; }
    void setShowCaption(bool value);
    bool Selected() const { return selected_; }
    void set_selected(bool value);
    int DropDownWidth() const { return drop_down_width_; }
    void SetDropDownWidth(int value);
    QD_BUTTON_POS Position() const { return position_; }
    void SetPosition(QD_BUTTON_POS value) { position_ = value; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool value);
    bool DownWhenDisabled() const { return down_when_disabled_; }
    void SetDownWhenDisabled(bool value);
    bool WholeBtnDropDown() const { return whole_btn_drop_down_; }
    void SetWholeBtnDropDown(bool value) { whole_btn_drop_down_ = value; }
    void SetAutoSize(bool value) override;

    bool hasAnyImage() const;
    bool canDrawCaption() const;
    TRect getImageRect();
    TRect getCaptionRect();
    void drawBackground();
    void drawImage();
    void drawCaption();

    // True while the mouse is over the drop-down part.
    bool dropDownHot = false;

    void WndProc(TMessage& message) override;
    using TControl::AdjustSize;

protected:
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void AdjustSize() override;

private:
    bool in_drop_down(int x, int y);
    void fill_menu();
    TCustomImageList* image_list_ = nullptr;
    int image_index_ = -1;
    TMenuItem* menu_item_ = nullptr;
    bool separator_ = false;
    bool show_caption_ = true;
    bool selected_ = false;
    int drop_down_width_ = 10;
    QD_BUTTON_POS position_ = BP_NONE;
    bool vertical_ = false;
    bool down_when_disabled_ = true;
    bool whole_btn_drop_down_ = false;
};
