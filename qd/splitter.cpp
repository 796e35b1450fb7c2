/*
 * Draws a splitter bar as bevelled lines, diagonal stripes or a row of dots. Setters ignore an
 * unchanged value; otherwise they store it and call update, which rebuilds the stripe bitmap if
 * stripes are in use and then repaints. Paint picks the drawing method by bevel type and lets
 * OnPaint draw last, on top.
 */
#include "qd/splitter.h"

#include "qd/drawing.h"

QD_splitter::QD_splitter(TComponent* owner) : TSplitter(owner), pattern_(std::make_unique<TBitmap>(4, 4)) {}

QD_splitter::~QD_splitter() = default;

void QD_splitter::setColorBorderLo(TColor color)
{
    if (color == border_lo_)
        return;
    border_lo_ = color;
    update();
}

void QD_splitter::setColorBorderHi(TColor color)
{
    if (color == border_hi_)
        return;
    border_hi_ = color;
    update();
}

void QD_splitter::setBevelType(TBevelType type)
{
    if (type == bevel_type_)
        return;
    bevel_type_ = type;
    update();
}

void QD_splitter::setDotCount(int count)
{
    if (count == dot_count_)
        return;
    dot_count_ = count;
    update();
}

void QD_splitter::update()
{
    // The bitmap has the colours baked in, so it must be redrawn whenever one of them or the bevel
    // type changes.
    if (bevel_type_ == bvtStripes)
        createStripesPattern();
    Invalidate();
}

void QD_splitter::Loaded()
{
    TSplitter::Loaded();
    // Property loading may have changed Color after the pattern was built, so it is built again
    // here.
    update();
}

void QD_splitter::Paint()
{
    if (Beveled()) {
        switch (bevel_type_) {
        case bvtLowered:
        case bvtRaised: drawBeveled(); break;
        case bvtStripes: drawStripes(); break;
        case bvtDots: drawDots(); break;
        }
    } else if (ComponentState() & csDesigning) {
        drawDesignerOutline();
    }
    if (OnPaint)
        OnPaint(this);
}

void QD_splitter::drawFrameRect(const TRect& rect, TColor color)
{
    // ColorToRGB turns system colour constants into real RGB values, which CreateSolidBrush needs.
    // The brush belongs to this call and is deleted after use.
    HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    FrameRect(Canvas()->Handle(), &r, brush);
    DeleteObject(brush);
}

void QD_splitter::drawBeveled()
{
    const TRect client = ClientRect();
    fill_canvas_rect(Canvas(), client, Color());
    TRect r = client;
    if (vertical())
        r = TRect(client.Left + 1, client.Top - 2, client.Right - 1, client.Bottom + 2);
    else
        r = TRect(client.Left - 2, client.Top + 1, client.Right + 2, client.Bottom - 1);
    const bool lowered = bevel_type_ == bvtLowered;
    TRect a = r, b = r;
    a.Offset(1, 1);
    b.Offset(-1, -1);
    drawFrameRect(a, lowered ? border_hi_ : border_lo_);
    drawFrameRect(b, lowered ? border_lo_ : border_hi_);
}

void QD_splitter::createStripesPattern()
{
    pattern_->SetSize(4, 4);
    TCanvas* c = pattern_->Canvas();
    fill_canvas_rect(c, TRect(0, 0, 4, 4), Color());
    c->Pen()->SetColor(border_lo_);
    c->MoveTo(0, 0);
    // LineTo leaves out its end point, so this sets (0, 0) to (3, 3).
    c->LineTo(4, 4);
    c->Pen()->SetColor(border_hi_);
    c->MoveTo(1, 0);
    c->LineTo(4, 3);
    // Sets the single pixel (0, 3), which continues the second diagonal across the tile edge when
    // the pattern repeats.
    c->MoveTo(0, 3);
    c->LineTo(1, 4);
}

void QD_splitter::drawStripes()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetBitmap(nullptr);
    canvas->Brush()->SetBitmap(pattern_.get());
    canvas->FillRect(ClientRect());
    // Takes the pattern off again so that later fills with this brush are not striped.
    canvas->Brush()->SetBitmap(nullptr);
}

void QD_splitter::drawDots()
{
    const TRect client = ClientRect();
    fill_canvas_rect(Canvas(), client, Color());
    const int x0 = (client.Width() - 2) / 2;
    const int y0 = (client.Height() - 2) / 2;
    HDC dc = Canvas()->Handle();
    for (int i = 0; i < dot_count_; ++i) {
        // Dots are 2 pixels wide and start 4 apart, laid out along the bar around its middle. With
        // 10 dots and y0 = 50 on a vertical bar, they start at y = 30 and the last is at 66. A
        // count of 0 leaves the plain face.
        const int x = vertical() ? x0 : x0 - 2 * dot_count_ + 4 * i;
        const int y = vertical() ? y0 - 2 * dot_count_ + 4 * i : y0;
        fill_device_rect(dc, x, y, x + 2, y + 2, border_lo_);
    }
}

void QD_splitter::drawDesignerOutline()
{
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetStyle(psInsideFrame);
    // XOR combines the pen with the pixels already there, and the clear brush leaves the inside
    // untouched.
    canvas->Pen()->SetMode(pmXor);
    canvas->Pen()->SetColor(0x123456);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(ClientRect());
}
