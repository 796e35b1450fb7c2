/*
 * Draws a button that has no window and turns mouse input into clicks and a down state. A left
 * press starts a drag, moves switch the pressed look as the pointer leaves and returns, and the
 * release decides whether a click happens. down_ is the lasting state and FState the look that
 * Paint shows, so the handlers derive FState from down_ when a drag ends. Buttons with the same
 * non-zero group index under one parent release each other through SetDown.
 */
#include "platform/vcl/buttons.h"

#include "platform/win/gdi.h"

#include <algorithm>

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), glyph_(std::make_unique<TBitmap>())
{
    SetBounds(Left(), Top(), 23, 22);
    // Mouse capture keeps moves and the release coming while the pointer is outside, which the
    // drag handling relies on. Click events are turned off in the base because MouseUp calls Click
    // itself.
    SetControlStyle((ControlStyle() | csCaptureMouse | csDoubleClicks) & ~csClickEvents);
    SetParentColor(false);
    SetColor(clBtnFace);
}

TSpeedButton::~TSpeedButton() = default;

void TSpeedButton::SetFlat(bool value)
{
    flat_ = value;
    Invalidate();
}

// Lets up the other down buttons of this group among the parent's controls. It writes their fields
// directly, since SetDown(false) would refuse when AllowAllUp is off.
void TSpeedButton::release_others()
{
    TWinControl* parent = Parent();
    if (!parent || group_index_ == 0)
        return;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
            other && other != this && other->group_index_ == group_index_ && other->down_) {
            other->down_ = false;
            other->FState = bsUp;
            other->Invalidate();
        }
}

// A button outside a group cannot be down. In a group, a down button refuses to come up by itself
// unless AllowAllUp is set; pressing another button of the group is what releases it.
void TSpeedButton::SetDown(bool value)
{
    if (group_index_ == 0)
        value = false;
    if (value == down_)
        return;
    if (down_ && !value && !allow_all_up_)
        return;
    down_ = value;
    if (value) {
        FState = bsExclusive;
        release_others();
    } else {
        FState = bsUp;
    }
    Invalidate();
}

void TSpeedButton::SetGlyph(TBitmap* value)
{
    if (value)
        glyph_->Assign(*value);
    else
        glyph_ = std::make_unique<TBitmap>();
    Invalidate();
}

void TSpeedButton::SetNumGlyphs(int value)
{
    num_glyphs_ = std::clamp(value, 1, 4);
    Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout value)
{
    layout_ = value;
    Invalidate();
}

void TSpeedButton::SetSpacing(int value)
{
    spacing_ = value;
    Invalidate();
}

void TSpeedButton::SetMargin(int value)
{
    margin_ = value;
    Invalidate();
}

void TSpeedButton::SetTransparent(bool value)
{
    transparent_ = value;
    Invalidate();
}

void TSpeedButton::Click() { TGraphicControl::Click(); }

std::wstring TSpeedButton::face_state() const
{
    // Only a button of a group (or one let up again) stays pressed.
    if (down_)
        return L"down";
    // "up" marks a group button that could be down; a plain button has no such state and gives an
    // empty string.
    return group_index_ != 0 ? L"up" : L"";
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft || !Enabled())
        return;
    // A button that is already down keeps its bsExclusive look, but the drag starts all the same
    // so that the release can toggle it.
    if (!down_) {
        FState = bsDown;
        Invalidate();
    }
    dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!dragging_)
        return;
    // With the pointer outside, a plain press looks up again; coming back inside restores bsDown.
    // The button repaints only when the look changes.
    bool inside = ClientRect().Contains(TPoint(x, y));
    TButtonState state = down_ ? bsExclusive : bsUp;
    if (inside)
        state = down_ ? bsExclusive : bsDown;
    if (state != FState) {
        FState = state;
        Invalidate();
    }
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseUp(button, shift, x, y);
    if (!dragging_)
        return;
    dragging_ = false;
    bool inside = ClientRect().Contains(TPoint(x, y));
    if (group_index_ == 0) {
        FState = bsUp;
        // A release outside clears the hover state at once instead of waiting for CM_MOUSELEAVE.
        FMouseInControl = FMouseInControl && inside;
        Invalidate();
        if (inside)
            Click();
        return;
    }
    // SetDown may refuse, for instance on a down button without AllowAllUp. Click still follows,
    // and FState is then taken from what down_ really is.
    if (inside)
        SetDown(!down_);
    FState = down_ ? bsExclusive : bsUp;
    Invalidate();
    // Click comes last, after state and look are settled, so that its handler sees the final Down
    // value.
    if (inside)
        Click();
}

void TSpeedButton::WndProc(TMessage& message)
{
    switch (message.Msg) {
    case CM_MOUSEENTER:
        FMouseInControl = true;
        // Only flat buttons need a repaint here, as hovering is what gives them their frame.
        if (flat_)
            Invalidate();
        break;
    case CM_MOUSELEAVE:
        FMouseInControl = false;
        if (flat_)
            Invalidate();
        break;
    case CM_ENABLEDCHANGED:
        FState = Enabled() ? (down_ ? bsExclusive : bsUp) : bsDisabled;
        break;
    default: break;
    }
    TGraphicControl::WndProc(message);
}

void TSpeedButton::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    bool pressed = FState == bsDown || FState == bsExclusive;
    // Only a flat, transparent button that is neither pressed nor hovered leaves the background
    // showing through.
    if (!flat_ || !transparent_ || pressed || FMouseInControl) {
        canvas->Brush()->SetStyle(bsSolid);
        canvas->Brush()->SetColor(FState == bsExclusive && !FMouseInControl ? clBtnHighlight : Color());
        canvas->FillRect(r);
    }
    if (!flat_ || pressed || (FMouseInControl && Enabled())) {
        TRect frame = r;
        if (pressed)
            Frame3D(canvas, frame, clBtnShadow, clBtnHighlight, 1);
        else
            Frame3D(canvas, frame, clBtnHighlight, clBtnShadow, 1);
    }
    // Pressed content moves one pixel right and down; the swapped frame colours above complete the
    // sunken look.
    int shift = pressed ? 1 : 0;
    // The glyph: NumGlyphs pictures side by side (up, disabled, down, exclusive).
    int gw = 0, gh = 0;
    if (!glyph_->Empty()) {
        gw = glyph_->Width() / num_glyphs_;
        gh = glyph_->Height();
    }
    std::wstring text = Caption();
    canvas->SetFont(*Font());
    TSize ts = text.empty() ? TSize(0, 0) : canvas->TextExtent(text);
    // Spacing counts only when both glyph and text are there, so a lone one is centred exactly.
    int gap = gw > 0 && !text.empty() ? spacing_ : 0;
    int total_w = layout_ == blGlyphLeft || layout_ == blGlyphRight ? gw + gap + ts.cx : std::max(gw, int(ts.cx));
    int total_h = layout_ == blGlyphTop || layout_ == blGlyphBottom ? gh + gap + ts.cy : std::max(gh, int(ts.cy));
    // The block of glyph, gap and text is centred unless a margin of 0 or more is set for
    // blGlyphLeft. In an 80 wide button, a 16 wide glyph, gap 4 and 30 wide text make 50, so the
    // glyph starts at 15 and the text at 35.
    int x = margin_ >= 0 && (layout_ == blGlyphLeft) ? margin_ : (r.Width() - total_w) / 2;
    int y = (r.Height() - total_h) / 2;
    int gx = x, gy = y + (total_h - gh) / 2, tx = x + gw + gap, ty = y + (total_h - ts.cy) / 2;
    switch (layout_) {
    case blGlyphRight:
        tx = x;
        gx = x + ts.cx + gap;
        break;
    case blGlyphTop:
        gx = (r.Width() - gw) / 2;
        gy = y;
        tx = (r.Width() - ts.cx) / 2;
        ty = y + gh + gap;
        break;
    case blGlyphBottom:
        tx = (r.Width() - ts.cx) / 2;
        ty = y;
        gx = (r.Width() - gw) / 2;
        gy = y + ts.cy + gap;
        break;
    default: break;
    }
    if (gw > 0) {
        // Falls back to the first picture when the strip has none for this state. A 32 wide strip
        // with two pictures gives pieces of 16, and a disabled button copies from x = 16.
        int piece = 0;
        if (!Enabled() && num_glyphs_ > 1)
            piece = 1;
        else if (FState == bsDown && num_glyphs_ > 2)
            piece = 2;
        else if (FState == bsExclusive && num_glyphs_ > 3)
            piece = 3;
        canvas->CopyRect(Bounds(gx + shift, gy + shift, gw, gh), glyph_->Canvas(), Bounds(piece * gw, 0, gw, gh));
    }
    if (!text.empty()) {
        // A clear brush keeps TextOut from painting a box behind the letters.
        canvas->Brush()->SetStyle(bsClear);
        if (!Enabled())
            canvas->Font()->SetColor(clGrayText);
        canvas->TextOut(tx + shift, ty + shift, text);
    }
}
