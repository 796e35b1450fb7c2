/*
 * Paints a small speed button as a combo arrow or as a push button with a centred image. The
 * setters store their value and invalidate, and the next paint picks the face from the type, the
 * pressed state and the enabled state. All buttons share one count, which brackets the life of the
 * theme library.
 */
#include "qd/edit_button.h"

#include "platform/win/frame_control.h"
#include "platform/win/syscolors.h"
#include "qd/library_texts.h"

int QD_edit_button::m_ref_count = 0;
HMODULE QD_edit_button::theme_library = nullptr;
HTHEME QD_edit_button::hThemeButton = nullptr;
HTHEME QD_edit_button::hThemeCombo = nullptr;

namespace {

// The visual-styles library of the window system. This platform has none,
// so the buttons always take the classic faces.
HMODULE load_theme_library() { return nullptr; }

std::wstring combo_hint() { return qd_localized_text(Qd_Text::combo_show_menu) + L" (F4)"; }

} // namespace

QD_edit_button::QD_edit_button(TWinControl* owner) : TSpeedButton(owner)
{
    if (m_ref_count++ == 0)
        theme_library = load_theme_library();
    SetCursor(crArrow);
    SetWidth(GetSystemMetrics(SM_CXVSCROLL));
    SetParent(owner);
    set_type(EBT_COMBO);
}

QD_edit_button::~QD_edit_button()
{
    if (images_)
        images_->RemoveFreeNotification(this);
    // The count drops even when no library was loaded, because the decrement stands first in the
    // condition.
    if (--m_ref_count == 0 && theme_library) {
        hThemeButton = nullptr;
        hThemeCombo = nullptr;
        theme_library = nullptr;
    }
}

void QD_edit_button::set_type(EDIT_BUTTON_type type)
{
    type_ = type;
    // Only the combo type brings its own hint; the image type leaves the current one untouched.
    if (type == EBT_COMBO)
        SetHint(combo_hint());
    Invalidate();
}

void QD_edit_button::set_images(TCustomImageList* images)
{
    if (images_ == images)
        return;
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = images;
    // The list belongs to someone else. This registration makes its destruction reach
    // Notification, which clears the pointer before the next paint could use it.
    if (images_)
        images_->FreeNotification(this);
    Invalidate();
}

void QD_edit_button::set_image_index(int index)
{
    image_index_ = index;
    Invalidate();
}

bool QD_edit_button::get_visual_styles_enabled() const { return hThemeButton && hThemeCombo; }

void QD_edit_button::Notification(TComponent* component, TOperation operation)
{
    TSpeedButton::Notification(component, operation);
    if (operation == opRemove && component == images_)
        images_ = nullptr;
}

void QD_edit_button::drawThemedButton(bool pressed)
{
    RECT r{0, 0, Width(), Height()};
    HDC dc = Canvas()->Handle();
    UINT state = 0;
    if (pressed)
        state |= DFCS_PUSHED | DFCS_FLAT;
    if (!Enabled())
        state |= DFCS_INACTIVE;
    if (type_ == EBT_COMBO)
        DrawFrameControl(dc, &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state);
    else
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | state);
}

void QD_edit_button::Paint()
{
    bool pressed = FState == bsDown || FState == bsExclusive;
    if (Flat()) {
        TSpeedButton::Paint();
    } else {
        drawThemedButton(pressed);
    }
    if (images_ && type_ == EBT_IMAGE) {
        // Centred by whole pixels: width 20 with a 16-pixel image gives x 2, or 3 while pressed,
        // so the image moves with the face.
        int x = (Width() - images_->Width()) / 2;
        int y = (Height() - images_->Height()) / 2;
        if (pressed) {
            ++x;
            ++y;
        }
        images_->Draw(Canvas(), x, y, image_index_, Enabled());
    }
}
