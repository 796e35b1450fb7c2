// The small button at the right edge of the library's edits: a drop-down
// arrow or a push button with an image, drawn with the visual styles when
// they are available and as a classic frame control otherwise.
#pragma once

#include "platform/vcl/buttons.h"
#include "platform/vcl/imglist.h"

enum EDIT_BUTTON_type { EBT_COMBO = 0, EBT_IMAGE = 1 };

// Handle of an open theme; null when none.
using HTHEME = void*;

class QD_edit_button : public TSpeedButton {
public:
    // The control becomes both owner and parent.
    explicit QD_edit_button(TWinControl* owner);
    ~QD_edit_button() override;

    EDIT_BUTTON_type Type() const { return type_; }
    void set_type(EDIT_BUTTON_type type);
    TCustomImageList* Images() const { return images_; }
    void set_images(TCustomImageList* images);
    int ImageIndex() const { return image_index_; }
    void set_image_index(int index);
    // Both theme handles are open.
    bool get_visual_styles_enabled() const;
    bool IsVisualStylesEnabled() const { return get_visual_styles_enabled(); }

    // Class-wide: number of live buttons (the theme lives while one does).
    static int live_buttons() { return m_ref_count; }

protected:
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void drawThemedButton(bool pressed);

    EDIT_BUTTON_type type_ = EBT_COMBO;
    TCustomImageList* images_ = nullptr;
    int image_index_ = 0;

    static int m_ref_count;
    static HMODULE theme_library;
    static HTHEME hThemeButton;
    static HTHEME hThemeCombo;
};
