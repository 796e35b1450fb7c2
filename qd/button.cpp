/*
 * Draws a clickable panel in layers and keeps at most one button checked among siblings as they
 * are clicked. A mouse press goes through set_checked, which clears the other QD_Buttons of the
 * same parent, and Invalidate then brings the new state to Paint. The image lists are borrowed, so
 * free notifications clear the pointers when a list is destroyed. Background erasing is replaced
 * by a direct paint.
 */
#include "qd/button.h"

#include "qd/drawing.h"
#include "qd/size_form.h"

QD_Button::QD_Button(TComponent* owner) : TPanel(owner), colors_(std::make_unique<QD_Colors>())
{
    colors_->OnChange = [this](TObject*) { change_colors(); };
}

QD_Button::~QD_Button() = default;

namespace {

// Registers the button with the new list, so that Notification hears of its destruction, and
// withdraws from the old one. The slot is a reference, so one routine serves both list fields.
void move_free_notification(TComponent* self, TCustomImageList*& slot, TCustomImageList* list)
{
    if (slot == list)
        return;
    if (slot)
        slot->RemoveFreeNotification(self);
    slot = list;
    if (slot)
        slot->FreeNotification(self);
}

} // namespace

void QD_Button::set_img_list(TCustomImageList* list) { move_free_notification(this, image_list_, list); }

void QD_Button::set_icon_list(TCustomImageList* list) { move_free_notification(this, icon_list_, list); }

void QD_Button::Notification(TComponent* component, TOperation operation)
{
    TPanel::Notification(component, operation);
    if (operation != opRemove)
        return;
    // Two separate tests, because the same list may be in both slots.
    if (component == image_list_)
        image_list_ = nullptr;
    if (component == icon_list_)
        icon_list_ = nullptr;
}

void QD_Button::set_img_i(int index)
{
    image_index_ = index;
    Invalidate();
}

void QD_Button::set_check_i(int index)
{
    check_index_ = index;
    Invalidate();
}

void QD_Button::set_icon_i(int index)
{
    icon_index_ = index;
    Invalidate();
}

void QD_Button::set_enabled(bool value)
{
    SetEnabled(value);
    Invalidate();
}

void QD_Button::SetImageAlign(ALIGN_TYPE align)
{
    image_align_ = align;
    Invalidate();
}

void QD_Button::change_colors() { Invalidate(); }

void QD_Button::set_checked(bool value)
{
    if (value == checked_)
        return;
    checked_ = value;
    // Only checking touches the siblings. Their set_checked(false) calls skip this loop, so the
    // recursion ends after one level, and unchecking a button leaves no other one checked in its
    // place. The button type plays no part.
    if (value && Parent()) {
        for (int i = 0; i < Parent()->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<QD_Button*>(Parent()->Controls(i));
            if (sibling && sibling != this)
                sibling->set_checked(false);
        }
    }
    Invalidate();
}

int QD_Button::get_btn_state() const
{
    // Hovering counts only while enabled: checked and hovered gives 5 + 1 = 6, but disabled and
    // checked stays 8.
    if (!Enabled())
        return checked_ ? 8 : 4;
    return (checked_ ? 5 : 1) + (hover_ ? 1 : 0);
}

void QD_Button::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TPanel::MouseDown(button, shift, x, y);
    pressed_ = true;
    // A second press does not uncheck. It needs its own Invalidate because set_checked returns
    // early when the value is unchanged.
    if (checked_)
        Invalidate();
    else
        set_checked(true);
}

void QD_Button::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    pressed_ = false;
    TPanel::MouseUp(button, shift, x, y);
    Invalidate();
}

void QD_Button::WndProc(TMessage& m)
{
    const bool designing = (ComponentState() & csDesigning) != 0;
    if (m.Msg == CM_MOUSEENTER && !designing)
        hover_ = true;
    else if (m.Msg == CM_MOUSELEAVE && !designing)
        hover_ = false;
    else if (m.Msg == WM_ERASEBKGND) {
        // Paints at once into the device context carried by the message instead of erasing first,
        // which avoids a flash of background. While sizing_active is set, even this paint is
        // skipped.
        if (!sizing_active)
            Perform(WM_PAINT, m.WParam, 0);
        return;
    }
    // The control layer fires OnMouseEnter and OnMouseLeave for these.
    TPanel::WndProc(m);
}

void QD_Button::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // Frame3D shrinks r by the width it draws, so the outer bevel, border and inner bevel nest in
    // the order of the calls.
    auto bevel = [&](TPanelBevel kind) {
        if (kind == bvLowered)
            Frame3D(canvas, r, colors_->BorderLo(), colors_->BorderHi(), BevelWidth());
        else if (kind == bvRaised)
            Frame3D(canvas, r, colors_->BorderHi(), colors_->BorderLo(), BevelWidth());
    };
    bevel(BevelOuter());
    Frame3D(canvas, r, Color(), Color(), BorderWidth());
    bevel(BevelInner());

    // Starts again from the full client area, not from r, so the gradient covers whatever part of
    // the frames lies deeper than 2 pixels.
    TRect inner = ClientRect();
    inner.Inflate(-2, -2);
    draw_vertical_gradient(canvas->Handle(), RECT{inner.Left, inner.Top, inner.Right, inner.Bottom},
                           colors_->GradientHi(), colors_->GradientLo());
    if (image_list_ && Enabled() && image_index_ >= 0) {
        const int x = (Width() - image_list_->Width()) / 2;
        // Top alignment keeps y at 0. For a height of 100 and an image of 32, bottom gives 63 and
        // centre gives 34.
        int y = 0;
        if (image_align_ == at_BOTTOM)
            y = Height() - image_list_->Height() - 5;
        else if (image_align_ == at_CENTER)
            y = (Height() - image_list_->Height()) / 2;
        image_list_->Draw(canvas, x, y, image_index_);
    }
    if (icon_list_ && icon_index_ != -1)
        icon_list_->Draw(canvas, 15, Height() - icon_list_->Height() - 15, icon_index_);
    // The check mark comes from the icon list, not the image list, and only radio buttons show it,
    // although checked_ is kept for both types.
    if (type_ == bt_RADIO_BUTTON && icon_list_ && checked_ && check_index_ >= 0)
        icon_list_->Draw(canvas, 10, 10, check_index_);
    const std::wstring caption = Caption();
    if (!caption.empty()) {
        canvas->SetFont(*Font());
        // The rectangle is one text line high at the top of the face; DT_NOCLIP lets further lines
        // run below it.
        inner.Bottom = inner.Top + canvas->TextHeight(caption);
        RECT text{inner.Left, inner.Top, inner.Right, inner.Bottom};
        DrawTextW(select_canvas_font(canvas), caption.c_str(), static_cast<int>(caption.size()), &text,
                  DT_CENTER | DT_NOCLIP);
    }
}
