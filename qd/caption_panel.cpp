/*
 * Shows a panel under a caption strip and folds it down to that strip when the strip is clicked.
 * The strip is drawn into an off-screen bitmap on each paint and then copied inside a one-pixel
 * frame, so setters only need to invalidate. Collapsing saves the height and auto-size setting,
 * and expanding restores them, after an event handler has had the chance to refuse. While the form
 * loads, the state is merely recorded, and Loaded applies it afterwards.
 */
#include "qd/caption_panel.h"

#include "platform/win/window.h"
#include "qd/drawing.h"
#include "qd/size_form.h"

#include <algorithm>

QD_CaptionPanel::QD_CaptionPanel(TComponent* owner)
    : TPanel(owner), caption_font_(std::make_unique<TFont>()), colors_(std::make_unique<QD_Colors>()),
      bar_(std::make_unique<TBitmap>(1, 22))
{
    SetBevelOuter(bvNone);
    SetBevelInner(bvNone);
    SetColor(clBtnFace);
    SetFullRepaint(true);
    caption_font_->OnChange = [this](TObject*) { Invalidate(); };
    colors_->OnChange = [this](TObject*) { Invalidate(); };
    bar_->SetSize(std::max(1, Width() - 2), caption_height_);
}

QD_CaptionPanel::~QD_CaptionPanel() = default;

void QD_CaptionPanel::set_caption_height(int height)
{
    if (height == caption_height_)
        return;
    caption_height_ = height;
    bar_->SetHeight(height);
    // The children's area starts below the caption, so they must be laid out again through
    // AdjustClientRect.
    Realign();
    Invalidate();
}

void QD_CaptionPanel::set_caption_color(TColor color)
{
    if (color == caption_color_)
        return;
    caption_color_ = color;
    Invalidate();
}

void QD_CaptionPanel::set_caption_font(const TFont& font)
{
    caption_font_->Assign(font);
    Invalidate();
}

void QD_CaptionPanel::SetImages(TImageList* images)
{
    if (images_)
        images_->RemoveFreeNotification(this);
    images_ = images;
    if (images_)
        images_->FreeNotification(this);
    Invalidate();
}

void QD_CaptionPanel::Notification(TComponent* component, TOperation operation)
{
    TPanel::Notification(component, operation);
    if (operation == opRemove && component == images_)
        images_ = nullptr;
}

void QD_CaptionPanel::set_images(int index, int image)
{
    // Index 0 sets the collapsed picture and 1 the expanded one; other indexes change neither.
    if (index == 0)
        collapsed_image_ = image;
    else if (index == 1)
        expanded_image_ = image;
    Invalidate();
}

void QD_CaptionPanel::set_colors(QD_Colors* colors) { colors_->Assign(colors); }

void QD_CaptionPanel::set_expanded(bool value)
{
    // Height and children may not be final during loading, so only the flag is stored; Loaded
    // replays it.
    if (ComponentState() & (csLoading | csDesigning)) {
        expanded_ = value;
        return;
    }
    if (value == expanded_)
        return;
    bool allow = true;
    if (!value) {
        if (OnCollapse)
            OnCollapse(this, allow);
        if (!allow)
            return;
        // Saved before anything changes, as the expanding branch reads both. Auto-size goes off
        // before the height is set, or it could resize the panel again. With a caption of 22 the
        // collapsed height is 23, and the minimum height holds it there.
        saved_auto_size_ = AutoSize();
        saved_height_ = Height();
        SetAutoSize(false);
        SetHeight(caption_height_ + 1);
        Constraints()->SetMinHeight(caption_height_ + 1);
        for (int i = 0; i < ControlCount(); ++i)
            Controls(i)->Hide();
    } else {
        if (OnExpand)
            OnExpand(this, allow);
        if (!allow)
            return;
        for (int i = 0; i < ControlCount(); ++i)
            Controls(i)->Show();
        // The minimum is lifted and the height restored before auto-size returns, which may then
        // fit the panel to the children shown again.
        Constraints()->SetMinHeight(0);
        SetHeight(saved_height_);
        SetAutoSize(saved_auto_size_);
        Resize();
    }
    // Set last, so the handlers and Resize still see the old state, and a refusal leaves it
    // unchanged.
    expanded_ = value;
}

void QD_CaptionPanel::Loaded()
{
    TPanel::Loaded();
    // Gives set_expanded a height to restore even if the panel has never been collapsed.
    saved_auto_size_ = AutoSize();
    saved_height_ = Height();
    const bool loaded = expanded_;
    // Flipped so that set_expanded sees a change and does its full work instead of returning
    // early. This must follow TPanel::Loaded, which ends the loading state. At design time the
    // call simply puts the loaded value back.
    expanded_ = !loaded;
    set_expanded(loaded);
}

void QD_CaptionPanel::AdjustClientRect(TRect& rect)
{
    // Leaves room for the frame and the strip: a 100 by 80 client area with a caption of 22 gives
    // children 1, 23, 99, 79.
    rect.Top += caption_height_ + 1;
    rect.Left += 1;
    rect.Right -= 1;
    rect.Bottom -= 1;
}

void QD_CaptionPanel::WndProc(TMessage& m)
{
    if (m.Msg == WM_SIZE) {
        const int width = ClientWidth();
        // Two pixels less for the frame at each side, but never below 1, so the bitmap keeps a
        // valid width on a very narrow panel.
        bar_->SetWidth(width < 3 ? 1 : width - 2);
    } else if (m.Msg == WM_ERASEBKGND) {
        if (!sizing_active)
            Perform(WM_PAINT, m.WParam, 0);
        return;
    }
    TPanel::WndProc(m);
}

void QD_CaptionPanel::paint_bar()
{
    TCanvas* c = bar_->Canvas();
    c->SetFont(*caption_font_);
    const int width = ClientWidth() - 2;
    TRect r(0, 0, width, caption_height_ - 1);
    auto pen_line = [c](TColor color, std::initializer_list<TPoint> points) {
        c->Pen()->SetColor(color);
        auto p = points.begin();
        c->MoveTo(p->x, p->y);
        for (++p; p != points.end(); ++p)
            c->LineTo(p->x, p->y);
    };
    pen_line(colors_->BorderHi(), {{0, r.Bottom}, {0, 0}, {r.Right, 0}});
    pen_line(colors_->BorderLo(), {{r.Right - 1, 0}, {r.Right - 1, r.Bottom - 1}, {0, r.Bottom - 1}});
    pen_line(colors_->BorderHi(), {{0, caption_height_ - 1}, {width, caption_height_ - 1}});
    // Steps inside the edge lines so the gradients do not cover them. For a caption of 22, r runs
    // from 1 to 20 and mid is 10, so the two bands fill rows 1 to 9 and 10 to 19.
    r.Inflate(-1, -1);
    c->Brush()->SetColor(caption_color_);
    const int mid = (r.Top + r.Bottom) / 2;
    HDC dc = c->Handle();
    draw_vertical_gradient(dc, RECT{r.Left, r.Top, r.Right, mid}, colors_->SelGradientHi(), colors_->SelGradientLo());
    draw_vertical_gradient(dc, RECT{r.Left, mid, r.Right, r.Bottom}, colors_->SelGradientMid(),
                           colors_->SelGradientLo());
    // The picture is drawn at x 2, so a 16-pixel one ends at 17 and the text starts at 1 + 16 + 2
    // = 19.
    r.Left += images_ ? images_->Width() + 2 : 2;
    const std::wstring caption = Caption();
    RECT text{r.Left, r.Top, r.Right, r.Bottom};
    dc = select_canvas_font(c);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    if (images_)
        images_->Draw(c, 2, caption_height_ / 2 - images_->Height() / 2, expanded_ ? expanded_image_ : collapsed_image_);
}

void QD_CaptionPanel::Paint()
{
    paint_bar();
    TCanvas* canvas = Canvas();
    TRect all = ClientRect();
    Frame3D(canvas, all, colors_->BorderLo(), colors_->BorderHi(), 1);
    canvas->Draw(1, 1, bar_.get());
    // A collapsed panel has no area below the strip, so there is nothing to fill.
    if (!quick_repaint_ && expanded_)
        fill_canvas_rect(canvas, TRect(1, caption_height_ + 1, ClientWidth() - 1, ClientHeight() - 1), Color());
}

void QD_CaptionPanel::Click()
{
    // Click carries no coordinates, so the cursor position decides whether the strip was hit.
    POINT cursor{};
    GetCursorPos(&cursor);
    const TPoint p = ScreenToClient(TPoint(cursor));
    // Toggles before the inherited Click, so an OnClick handler sees the new state unless the
    // change was refused.
    if (p.y < caption_height_)
        set_expanded(!expanded_);
    TPanel::Click();
}
