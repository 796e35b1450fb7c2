/*
 * Draws and drives a tool button on top of TSpeedButton. Paint lays down a face through painters
 * shared by the class, then puts the image and the caption into rectangles cut from the client
 * area; AdjustSize works out the width from the same parts. A left press on the drop-down part
 * rebuilds the popup menu from the linked menu item, if there is one, and shows it before
 * MouseDown returns. The image list and the menu item are not owned, so Notification drops them
 * when they are destroyed.
 */
#include "qd/custom_button.h"

#include "platform/vcl/menus.h"
#include "qd/drawing.h"

QD_button_painter QD_custom_button::m_draw_normal;
QD_button_painter QD_custom_button::m_draw_hover;
QD_button_painter QD_custom_button::m_draw_down;

QD_custom_button::QD_custom_button(TComponent* owner) : TSpeedButton(owner) {}

QD_custom_button::~QD_custom_button() = default;

void QD_custom_button::setImageList(TCustomImageList* list)
{
    // The registration moves along with the pointer: without it Notification would not hear of the
    // list's destruction, and image_list_ would dangle.
    if (image_list_)
        image_list_->RemoveFreeNotification(this);
    image_list_ = list;
    if (image_list_)
        image_list_->FreeNotification(this);
    AdjustSize();
    Invalidate();
}

void QD_custom_button::setImageIndex(int index)
{
    if (index == image_index_)
        return;
    // The width depends on whether there is an image, not on which one. Going from -1 to 0
    // measures again, going from 2 to 5 just repaints.
    const bool had_image = image_index_ >= 0;
    image_index_ = index;
    if (had_image != (index >= 0))
        AdjustSize();
    Invalidate();
}

void QD_custom_button::setMenuItem(TMenuItem* item)
{
    if (menu_item_)
        menu_item_->RemoveFreeNotification(this);
    menu_item_ = item;
    if (menu_item_)
        menu_item_->FreeNotification(this);
}

void QD_custom_button::setSeparator(bool value)
{
    separator_ = value;
    if (value)
        SetWidth(8);
    else
        AdjustSize();
    Invalidate();
}

void QD_custom_button::setShowCaption(bool value)
{
    if (value == show_caption_)
        return;
    show_caption_ = value;
    if (AutoSize())
        AdjustSize();
    Invalidate();
}

void QD_custom_button::set_selected(bool value)
{
    if (value == selected_)
        return;
    selected_ = value;
    Invalidate();
}

void QD_custom_button::SetDropDownWidth(int value)
{
    drop_down_width_ = value;
    Invalidate();
}

void QD_custom_button::SetVertical(bool value)
{
    vertical_ = value;
    Invalidate();
}

void QD_custom_button::SetDownWhenDisabled(bool value)
{
    down_when_disabled_ = value;
    Invalidate();
}

void QD_custom_button::SetAutoSize(bool value)
{
    TSpeedButton::SetAutoSize(value);
    AdjustSize();
}

void QD_custom_button::Notification(TComponent* component, TOperation operation)
{
    TSpeedButton::Notification(component, operation);
    if (operation != opRemove)
        return;
    if (component == image_list_)
        image_list_ = nullptr;
    if (component == menu_item_)
        menu_item_ = nullptr;
}

bool QD_custom_button::hasAnyImage() const
{
    return (image_list_ && image_index_ >= 0) || (Glyph() && !Glyph()->Empty());
}

bool QD_custom_button::canDrawCaption() const { return show_caption_ && !Caption().empty(); }

TRect QD_custom_button::getImageRect()
{
    TRect r = ClientRect();
    if (canDrawCaption()) {
        // With a caption the image gets a square as wide as the client area is high: in a button
        // of 80 x 22 it takes 22 x 22 at the left, and getCaptionRect starts at 22.
        r.Right = r.Bottom;
    } else if (PopupMenu()) {
        if (vertical_)
            r.Bottom -= drop_down_width_;
        else
            r.Right -= drop_down_width_;
    }
    return r;
}

TRect QD_custom_button::getCaptionRect()
{
    TRect r = ClientRect();
    if (hasAnyImage())
        r.Left = r.Bottom;
    if (PopupMenu()) {
        if (vertical_)
            r.Bottom -= drop_down_width_;
        else
            r.Right -= drop_down_width_;
    }
    return r;
}

// The first state that fits wins: pressed, then hovered or selected, then normal. A disabled
// button gets the normal face here just when it is down and down_when_disabled_ is set; Paint
// covers the other disabled cases.
void QD_custom_button::drawBackground()
{
    TCanvas* canvas = Canvas();
    if (FState == bsDown && Enabled()) {
        if (m_draw_down)
            m_draw_down(this, canvas);
    } else if ((FMouseInControl || selected_) && Enabled()) {
        if (m_draw_hover)
            m_draw_hover(this, canvas);
    } else if (Enabled() || (Down() && down_when_disabled_)) {
        if (m_draw_normal)
            m_draw_normal(this, canvas);
    }
    if (ComponentState() & csDesigning) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(separator_ ? clGray : clWhite);
        canvas->FillRect(ClientRect());
    }
}

void QD_custom_button::drawImage()
{
    if (!hasAnyImage())
        return;
    const TRect r = getImageRect();
    if (image_list_ && image_index_ >= 0) {
        // r starts at 0, 0, so the offset within it is also the position on the canvas. The added
        // 1 rounds an odd gap up: a 16 pixel image in 23 pixels lands at 4.
        const int x = (r.Width() - image_list_->Width() + 1) / 2;
        const int y = (r.Height() - image_list_->Height() + 1) / 2;
        image_list_->Draw(Canvas(), x, y, image_index_, Enabled());
    } else {
        const int x = (r.Width() - Glyph()->Width() + 1) / 2;
        const int y = (r.Height() - Glyph()->Height() + 1) / 2;
        Canvas()->Draw(x, y, Glyph());
    }
}

void QD_custom_button::drawCaption()
{
    if (!canDrawCaption())
        return;
    TCanvas* canvas = Canvas();
    canvas->SetFont(*Font());
    // Has to come before select_canvas_font, which copies the font's colour into the device
    // context.
    if (!Enabled())
        canvas->Font()->SetColor(clGray);
    const TRect r = getCaptionRect();
    RECT text{r.Left, r.Top, r.Right, r.Bottom};
    const std::wstring caption = Caption();
    DrawTextW(select_canvas_font(canvas), caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | (hasAnyImage() ? DT_LEFT : DT_CENTER));
}

void QD_custom_button::Paint()
{
    drawBackground();
    if (!separator_) {
        drawImage();
        drawCaption();
    }
    // Together with drawBackground this runs the normal painter exactly once for a disabled
    // button. Here it comes after the image and the caption.
    if (!Enabled() && !(down_when_disabled_ && Down()) && m_draw_normal)
        m_draw_normal(this, Canvas());
}

bool QD_custom_button::in_drop_down(int x, int y)
{
    // The strip is drop_down_width_ pixels deep at the right edge, or at the bottom when vertical.
    // At width 60 and depth 10 it begins at x = 50, where getCaptionRect ends.
    return vertical_ ? Height() - y <= drop_down_width_ : Width() - x <= drop_down_width_;
}

// Copies the menu item's sub-items into the popup menu.
void QD_custom_button::fill_menu()
{
    // Needs both the popup menu and menu_item_; MouseDown sees to that. The copies are owned by
    // the popup menu, and sub-items of a copied item are not carried over.
    TMenuItem* items = PopupMenu()->Items();
    items->Clear();
    for (int i = 0; i < menu_item_->Count(); ++i) {
        const TMenuItem* source = menu_item_->Items(i);
        TMenuItem* copy = new TMenuItem(PopupMenu());
        copy->SetCaption(source->Caption());
        copy->SetAction(source->Action());
        copy->SetShortCut(source->ShortCut());
        copy->SetChecked(source->Checked());
        copy->SetDefault(source->Default());
        copy->SetGroupIndex(source->GroupIndex());
        copy->SetHelpContext(source->HelpContext());
        copy->SetEnabled(source->Enabled());
        copy->SetHint(source->Hint());
        copy->SetTag(source->Tag());
        copy->SetImageIndex(source->ImageIndex());
        copy->SetRadioItem(source->RadioItem());
        copy->SetVisible(source->Visible());
        copy->OnClick = source->OnClick;
        copy->OnDrawItem = source->OnDrawItem;
        copy->OnAdvancedDrawItem = source->OnAdvancedDrawItem;
        copy->OnMeasureItem = source->OnMeasureItem;
        items->Add(copy);
    }
}

void QD_custom_button::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button != mbLeft || !PopupMenu() || !(whole_btn_drop_down_ || in_drop_down(x, y))) {
        TSpeedButton::MouseDown(button, shift, x, y);
        return;
    }
    const TPoint at = ClientToScreen(TPoint(0, Height()));
    TSpeedButton::MouseDown(button, shift, x, y);
    if (menu_item_)
        fill_menu();
    if (Parent())
        Parent()->SetMouseCapture(true);
    const bool show_hint = ShowHint();
    SetShowHint(false);
    PopupMenu()->SetPopupComponent(this);
    // Popup returns when the menu has closed. The menu has taken the button release by then, so
    // the lines below put the button up and end the press themselves.
    PopupMenu()->Popup(at.x, at.y);
    if (Parent())
        Parent()->SetMouseCapture(false);
    FState = bsUp;
    Repaint();
    // A release at -100, -100 lies outside the button, so it ends the press without firing a
    // click.
    TSpeedButton::MouseUp(button, shift, -100, -100);
    SetShowHint(show_hint);
}

void QD_custom_button::MouseMove(TShiftState shift, int x, int y)
{
    if (PopupMenu() && !whole_btn_drop_down_) {
        const bool hot = in_drop_down(x, y);
        if (hot != dropDownHot) {
            dropDownHot = hot;
            Repaint();
        }
    }
    TSpeedButton::MouseMove(shift, x, y);
}

void QD_custom_button::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TSpeedButton::MouseUp(button, shift, x, y);
}

void QD_custom_button::AdjustSize()
{
    if (!AutoSize() || (ComponentState() & (csReading | csLoading)))
        return;
    const int h = ClientHeight();
    int width;
    if (separator_) {
        width = 8;
    } else {
        width = 0;
        if (canDrawCaption()) {
            Canvas()->SetFont(*Font());
            width = Canvas()->TextWidth(Caption());
        }
        int image_width = -1;
        if (image_list_ && image_index_ >= 0)
            image_width = image_list_->Width();
        else if (Glyph() && !Glyph()->Empty())
            image_width = Glyph()->Width();
        // The image brings one and a half times the height it leaves free: with h = 22 and a 16
        // pixel image, 16 + 6 * 3 / 2 = 25. A 40 pixel caption and a drop-down of 10 make the
        // button 40 + 25 + 12 = 77 wide.
        width += image_width >= 0 ? image_width + ((h - image_width) * 3) / 2 : 12;
        if (PopupMenu() || whole_btn_drop_down_)
            width += drop_down_width_ + 2;
    }
    SetWidth(width);
}

void QD_custom_button::WndProc(TMessage& m)
{
    // The inherited handler goes first, so AdjustSize measures the new font or text and the
    // repaint sees the new hover state.
    TSpeedButton::WndProc(m);
    switch (m.Msg) {
    case CM_FONTCHANGED:
    case CM_TEXTCHANGED: AdjustSize(); break;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE: Invalidate(); break;
    default: break;
    }
}
