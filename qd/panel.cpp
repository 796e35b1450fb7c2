/*
 * Paints a panel face between two coloured bevels, or shows the parent through it. The setters
 * store a colour or flag and call Invalidate, and Paint later works from the stored values. Paint
 * narrows one rectangle step by step, so bevels and border come before face and caption. WndProc
 * drops the background erase, which leaves the background to Paint.
 */
#include "qd/panel.h"

#include "qd/drawing.h"

QD_Panel::QD_Panel(TComponent* owner) : TPanel(owner) {}

void QD_Panel::set_colors(int index, TColor color)
{
    if (index == 0)
        border_lo_ = color;
    else if (index == 1)
        border_hi_ = color;
    else
        return;
    Invalidate();
}

void QD_Panel::set_grad(int index, TColor color)
{
    if (index == 0)
        gradient_lo_ = color;
    else if (index == 1)
        gradient_hi_ = color;
    else
        return;
    Invalidate();
}

void QD_Panel::set_transparent(bool value)
{
    transparent_ = value;
    Invalidate();
}

void QD_Panel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // Swapping the two colours is what turns a lowered edge into a raised one. Frame3D also
    // shrinks r by the width drawn, so each call starts inside the previous one; bvNone leaves r
    // as it is.
    auto bevel = [&](TPanelBevel kind) {
        if (kind == bvLowered)
            Frame3D(canvas, r, border_lo_, border_hi_, BevelWidth());
        else if (kind == bvRaised)
            Frame3D(canvas, r, border_hi_, border_lo_, BevelWidth());
    };
    bevel(BevelOuter());
    Frame3D(canvas, r, Color(), Color(), BorderWidth());
    bevel(BevelInner());

    const bool any_bevel = BevelOuter() != bvNone || BevelInner() != bvNone;
    // Transparency takes effect only when both bevels are bvNone; a bevelled panel still gets a
    // face and caption.
    if (any_bevel || !transparent_) {
        HDC dc = canvas->Handle();
        const RECT face{r.Left, r.Top, r.Right, r.Bottom};
        // Zero means unset, so the gradient is used as soon as one end is nonzero, and black at
        // both ends gives the plain face.
        if (gradient_hi_ != 0 || gradient_lo_ != 0)
            draw_vertical_gradient(dc, face, gradient_hi_, gradient_lo_);
        else
            fill_canvas_rect(canvas, r, Color());
        canvas->SetFont(*Font());
        const std::wstring caption = Caption();
        const int text_height = canvas->TextHeight(L"W");
        // Centres one text line by hand: with a face 41 high and text 13 high, the top lies (41 -
        // 13) / 2 = 14 below r.Top.
        RECT text{r.Left, r.Top + (r.Height() - text_height) / 2, r.Right, 0};
        text.bottom = text.top + text_height;
        UINT format = DT_VCENTER | DT_EXPANDTABS;
        format |= Alignment() == taLeftJustify ? DT_LEFT : Alignment() == taRightJustify ? DT_RIGHT : DT_CENTER;
        format = DrawTextBiDiModeFlags(format);
        dc = select_canvas_font(canvas);
        DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format);
    } else {
        paint_parent_background();
    }

    if (ComponentState() & csDesigning) {
        canvas->Pen()->SetColor(clRed);
        // A clear brush keeps Rectangle from filling over what was just painted.
        canvas->Brush()->SetStyle(bsClear);
        TRect outline = ClientRect();
        outline.Inflate(-(BorderWidth() - 1), -(BorderWidth() - 1));
        canvas->Rectangle(outline);
    }
}

// Paints what the parent shows under the panel into the panel.
void QD_Panel::paint_parent_background()
{
    TWinControl* parent = Parent();
    if (!parent)
        return;
    HDC dc = Canvas()->Handle();
    const int saved = SaveDC(dc);
    // Shifts the origin so that the parent draws in its own coordinates: for a panel at (20, 10),
    // the parent's point (20, 10) lands on the panel's (0, 0). RestoreDC undoes the shift for
    // later drawing.
    OffsetWindowOrgEx(dc, Left(), Top(), nullptr);
    parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, saved);
}

void QD_Panel::WndProc(TMessage& m)
{
    if (m.Msg == WM_ERASEBKGND)
        return;
    TPanel::WndProc(m);
}
