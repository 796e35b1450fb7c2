/*
 * Keeps a colour and paints it as a swatch; setting a colour only invalidates, and Paint draws
 * from the stored value.
 */
#include "platform/dx/color_combo_box.h"

TcxColorComboBox::TcxColorComboBox(TComponent* owner) : TCustomControl(owner)
{
    SetBounds(0, 0, 121, 21);
}

void TcxColorComboBox::SetColorValue(TColor color)
{
    color_value_ = color;
    Invalidate();
}

void TcxColorComboBox::Paint()
{
    TRect r = ClientRect();
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(r);
    Canvas()->Brush()->SetColor(color_value_);
    // Twice as wide as high: at height 21 the swatch is 34 by 17.
    Canvas()->FillRect(TRect(r.Left + 2, r.Top + 2, r.Left + 2 + 2 * (r.Height() - 4), r.Bottom - 2));
}
