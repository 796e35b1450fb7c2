/*
 * Draws a caption over two stacked gradients inside up to two bevels and keeps the panel as wide
 * as that caption. Caption and font changes go through update_width, which measures on the canvas
 * and asks for a repaint. BeginUpdate and EndUpdate share a counter, and while it is above zero
 * neither painting nor erasing draws anything.
 */
#include "qd/sum_panel.h"

#include "qd/drawing.h"
#include "qd/size_form.h"

#include <algorithm>

QD_sum_panel::QD_sum_panel(TComponent* owner) : TCustomPanel(owner)
{
    SetAlignment(taCenter);
    SetBevelOuter(bvRaised);
}

void QD_sum_panel::set_caption(const std::wstring& caption)
{
    SetCaption(caption);
    update_width();
}

void QD_sum_panel::set_colors(QD_Colors* colors)
{
    colors_.Assign(colors);
    Invalidate();
}

void QD_sum_panel::set_font(const TFont& font)
{
    SetFont(font);
    update_width();
}

void QD_sum_panel::update_width()
{
    TFont previous;
    previous.Assign(*Canvas()->Font());
    Canvas()->Font()->Assign(*Font());
    // Two extra spaces pad the caption: 60 pixels measured with them and a border of 2 make 64,
    // which a minimum of 80 raises to 80.
    int w = Canvas()->TextWidth(Caption() + L"  ") + 2 * BorderWidth();
    Canvas()->Font()->Assign(previous);
    SetWidth(std::max(w, min_width_));
    Invalidate();
}

void QD_sum_panel::EndUpdate()
{
    // Only the outermost call of nested pairs repaints: after two BeginUpdate calls the first
    // EndUpdate leaves 1 and draws nothing.
    if (--update_count_ == 0)
        Invalidate();
}

UINT QD_sum_panel::text_format() const
{
    UINT align = Alignment() == taLeftJustify ? DT_LEFT : Alignment() == taRightJustify ? DT_RIGHT : DT_CENTER;
    return DrawTextBiDiModeFlags(align | DT_VCENTER | DT_WORDBREAK | DT_EXPANDTABS);
}

int QD_sum_panel::GetPanelTextSize()
{
    RECT r = ClientRect();
    InflateRect(&r, -BorderWidth(), -BorderWidth());
    Canvas()->Font()->Assign(*Font());
    // DT_CALCRECT only measures, with the caption wrapped at the width inside the border.
    int height = draw_cell_text(select_canvas_font(Canvas()), 4, Font()->Color(), r, Caption(), text_format() | DT_CALCRECT);
    return height + 2 * BevelWidth();
}

void QD_sum_panel::draw_bevel(TRect& rect, TPanelBevel bevel)
{
    // Frame3D also shrinks the rectangle, so the inner bevel and the face land inside the outer
    // bevel.
    if (bevel == bvLowered)
        Frame3D(Canvas(), rect, colors_.BorderLo(), colors_.BorderHi(), BevelWidth());
    else if (bevel == bvRaised)
        Frame3D(Canvas(), rect, colors_.BorderHi(), colors_.BorderLo(), BevelWidth());
}

void QD_sum_panel::Paint()
{
    TRect r = ClientRect();
    draw_bevel(r, BevelOuter());
    draw_bevel(r, BevelInner());
    HDC dc = Canvas()->Handle();
    int middle = (r.Top + r.Bottom) / 2;
    draw_vertical_gradient(dc, RECT{r.Left, r.Top, r.Right, middle}, colors_.SelGradientHi(), colors_.SelGradientLo());
    draw_vertical_gradient(dc, RECT{r.Left, middle, r.Right, r.Bottom}, colors_.SelGradientMid(),
                           colors_.SelGradientLo());
    // With a solid brush the text would paint its own background over the gradient.
    Canvas()->Brush()->SetStyle(bsClear);
    Canvas()->Font()->Assign(*Font());
    RECT text = r;
    InflateRect(&text, -BorderWidth(), -BorderWidth());
    draw_cell_text(select_canvas_font(Canvas()), 4, Font()->Color(), text, Caption(), text_format());
}

void QD_sum_panel::WndProc(TMessage& m)
{
    switch (m.Msg) {
    case WM_PAINT:
        if (update_count_ > 0) {
            // Validated without drawing: the final EndUpdate repaints.
            ValidateRect(Handle(), nullptr);
            return;
        }
        break;
    case WM_ERASEBKGND:
        // The face is drawn straight into the given device context instead of being erased first;
        // the result 1 tells Windows that nothing is left to erase.
        if (update_count_ == 0 && !sizing_active && m.WParam)
            Perform(WM_PAINT, m.WParam, 0);
        m.Result = 1;
        return;
    default: break;
    }
    TCustomPanel::WndProc(m);
}
