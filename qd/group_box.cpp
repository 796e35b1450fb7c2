/*
 * Draws a group box with an etched border and builds two kinds of group on it, one of check boxes
 * and one of title and text pairs. The items of a group hold the state, and their controls are
 * made only when layout() first meets them, so the setters work with or without a control.
 * layout() pushes the state into the controls, places the visible ones and records the height
 * needed. It runs again after a resize, a font change or a new setting, and laying_out_ keeps it
 * from entering itself.
 */
#include "qd/group_box.h"

#include "qd/drawing.h"

#include <algorithm>

// Check box --------------------------------------------------------------------

void QD_check_box::WndProc(TMessage& m)
{
    if (m.Msg == WM_CTLCOLORSTATIC) {
        HDC dc = reinterpret_cast<HDC>(m.WParam);
        SetTextColor(dc, ColorToRGB(Font()->Color()));
        SetBkMode(dc, TRANSPARENT);
        // The answer to this message is the brush for the background. A null brush paints nothing,
        // so together with the transparent text mode the parent shows through. Stock objects need
        // no deleting.
        m.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
        return;
    }
    TCheckBox::WndProc(m);
}

// Group box --------------------------------------------------------------------

QD_GroupBox::QD_GroupBox(TComponent* owner) : TGroupBox(owner) {}

void QD_GroupBox::setColors(int index, TColor color)
{
    // Index 0 is the dark line and 1 the light one; another index changes nothing and causes no
    // repaint.
    if (index == 0)
        border_lo_ = color;
    else if (index == 1)
        border_hi_ = color;
    else
        return;
    Invalidate();
}

void QD_GroupBox::setShowBorder(bool show)
{
    if (show == show_border_)
        return;
    show_border_ = show;
    Invalidate();
}

void QD_GroupBox::Paint()
{
    TCanvas* canvas = Canvas();
    TRect client = ClientRect();
    // The whole client area is filled here because WndProc() suppresses the usual erasing. Without
    // a border the caption is left out as well.
    fill_canvas_rect(canvas, client, Color());
    if (!show_border_)
        return;
    canvas->Font()->Assign(*Font());
    int h = canvas->TextHeight(L"0");
    HDC dc = canvas->Handle();
    // The top edge runs through the middle of the caption's height: with h at 16 it lies at y = 7.
    // For a box of 200 by 100 the outer frame is then 0, 7, 200, 100 and the inner one 1, 8, 199,
    // 99.
    RECT outer{0, h / 2 - 1, Width(), Height()};
    // An etched line: dark over light, then light over dark one pixel inside.
    draw_hline(dc, outer.left, outer.top, outer.right, border_lo_);
    draw_vline(dc, outer.left, outer.top, outer.bottom, border_lo_);
    draw_hline(dc, outer.left, outer.bottom - 1, outer.right, border_hi_);
    draw_vline(dc, outer.right - 1, outer.top, outer.bottom, border_hi_);
    RECT inner{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
    draw_hline(dc, inner.left, inner.top, inner.right, border_hi_);
    draw_vline(dc, inner.left, inner.top, inner.bottom, border_hi_);
    draw_hline(dc, inner.left, inner.bottom - 1, inner.right, border_lo_);
    draw_vline(dc, inner.right - 1, inner.top, inner.bottom, border_lo_);
    std::wstring caption = Caption();
    if (caption.empty())
        return;
    canvas->Brush()->SetColor(Color());
    // The caption is drawn after the lines because it lies over the top edge. It starts 8 pixels
    // in, and DT_NOPREFIX shows an ampersand as it is.
    RECT text{8, 0, Width() - 8, h};
    DrawTextW(select_canvas_font(canvas), caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_SINGLELINE | DT_NOPREFIX);
}

void QD_GroupBox::WndProc(TMessage& m)
{
    if (m.Msg == WM_ERASEBKGND) {
        // A nonzero result tells Windows that the background is done, which avoids the flicker of
        // filling it twice.
        m.Result = 1;
        return;
    }
    TGroupBox::WndProc(m);
}

// Item groups ------------------------------------------------------------------

QD_item_group::QD_item_group(TComponent* owner) : QD_GroupBox(owner)
{
    // The children come from the item collections and are placed by layout(), so the form designer
    // must not drop other controls in.
    SetControlStyle(ControlStyle() & ~csAcceptsControls);
}

void QD_item_group::WndProc(TMessage& m)
{
    // The base class handles the message first, so the group's handler runs after the control's
    // own response to the new font.
    QD_GroupBox::WndProc(m);
    if (m.Msg == CM_FONTCHANGED)
        fontChangedHandler();
}

void QD_item_group::Resize()
{
    QD_GroupBox::Resize();
    layout();
}

// Check group ------------------------------------------------------------------

CheckBoxItem::~CheckBoxItem() = default;

void CheckBoxItem::SetCaption(const std::wstring& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    // The caption has no influence on the positions, so the box is updated directly and no new
    // layout is asked for.
    if (box_)
        box_->SetCaption(caption);
}

void CheckBoxItem::SetChecked(bool checked)
{
    if (checked == checked_)
        return;
    checked_ = checked;
    if (box_)
        box_->SetChecked(checked);
}

void CheckBoxItem::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    if (box_)
        box_->SetEnabled(enabled);
}

void CheckBoxItem::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    if (box_)
        box_->SetVisible(visible);
    // A shown or hidden item shifts those after it, so the collection is told of the change.
    Changed(false);
}

void CheckBoxItem::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<CheckBoxItem*>(source)) {
        // Only the state is copied. The box stays with its own item and gets the new values in the
        // next layout().
        caption_ = other->caption_;
        checked_ = other->checked_;
        enabled_ = other->enabled_;
        visible_ = other->visible_;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(source);
}

QD_check_group::QD_check_group(TComponent* owner)
    : QD_item_group(owner), boxes_(std::make_unique<CheckBoxCollection>(this))
{
}

// The boxes are children of this group but belong to their items, so they are destroyed while the
// group is still whole.
QD_check_group::~QD_check_group() { boxes_.reset(); }

void QD_check_group::setCheckBoxes(CheckBoxCollection* boxes)
{
    boxes_->Assign(boxes);
    layout();
}

bool QD_check_group::getChecked(int index) const { return boxes_->Item(index)->Checked(); }

void QD_check_group::setChecked(int index, bool checked) { boxes_->Item(index)->SetChecked(checked); }

void QD_check_group::setColumnCount(int count)
{
    // layout() divides by the column count, so values below 1 are refused.
    if (count < 1 || count == boxes_->column_count)
        return;
    boxes_->column_count = count;
    layout();
}

void QD_check_group::layout()
{
    // With AutoSize, SetHeight() below can lead to Resize() and so back here; the flag ends that
    // round at once.
    if (laying_out_)
        return;
    laying_out_ = true;
    CheckBoxCollection& c = *boxes_;
    c.visible_count = 0;
    for (int i = 0; i < c.Count(); ++i)
        c.visible_count += c.Item(i)->Visible() ? 1 : 0;
    // The division rounds up: 7 visible boxes in 3 columns give (7 + 2) / 3 = 3 rows. With none
    // visible this is 0, but the placing loop then skips all items before it divides by it.
    c.row_count = (c.visible_count + c.column_count - 1) / c.column_count;
    for (int i = 0; i < c.Count(); ++i) {
        CheckBoxItem* item = c.Item(i);
        // The box has no owner component, so the item alone is responsible for deleting it;
        // SetParent() only decides where it is shown.
        if (!item->box_)
            item->box_ = std::make_unique<TCheckBox>(nullptr);
        TCheckBox* box = item->box_.get();
        box->SetCaption(item->Caption());
        box->SetVisible(item->Visible());
        box->SetChecked(item->Checked());
        box->SetEnabled(item->Enabled());
        box->SetParent(this);
        box->OnClick = [this, item](TObject*) {
            // The user's click has already changed the box, so only the item's field has to catch
            // up, and it does so before OnCheckBoxClick can read it. The captured item outlives
            // the handler because it owns the box.
            item->checked_ = item->box_->Checked();
            if (OnCheckBoxClick)
                OnCheckBoxClick(this, item);
        };
    }
    const int top = row_height_ / 2 + 8;
    // A width of 300 with 2 columns gives 138 for each box: the columns start at 12 and 150 and
    // end at 288, which leaves 12 pixels on the right.
    const int width = Width() / c.column_count - 12;
    int k = 0;
    for (int i = 0; i < c.Count(); ++i) {
        CheckBoxItem* item = c.Item(i);
        if (!item->Visible())
            continue;
        // Boxes fill a column downwards before the next begins. With 3 rows, the visible box k = 4
        // lands in column 1, row 1; hidden items do not advance k.
        int column = k / c.row_count;
        int row = k % c.row_count;
        item->box_->SetBounds(column * width + 12, row * row_height_ + top, width, row_height_);
        ++k;
    }
    c.needed_height = c.row_count * row_height_ + top + 12;
    if (AutoSize())
        SetHeight(c.needed_height);
    laying_out_ = false;
}

void QD_check_group::fontChangedHandler()
{
    Canvas()->Font()->Assign(*Font());
    int height = Canvas()->TextHeight(L"Wy") + 7;
    // Box widths come from the group and not from the font, so an unchanged row height needs no
    // new layout.
    if (height != row_height_) {
        row_height_ = height;
        layout();
    }
}

// Label group ------------------------------------------------------------------

LabelItem::~LabelItem() = default;

void LabelItem::SetTitle(const std::wstring& title)
{
    if (title == title_)
        return;
    title_ = title;
    if (title_label_)
        title_label_->SetCaption(title);
    // The title column is as wide as its widest title, so a new title can move the texts of all
    // items.
    Changed(false);
}

void LabelItem::SetText(const std::wstring& text)
{
    if (text == text_)
        return;
    text_ = text;
    if (text_label_)
        text_label_->SetCaption(text);
    Changed(false);
}

void LabelItem::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    // layout() makes both labels together, so testing one is enough.
    if (title_label_) {
        title_label_->SetVisible(visible);
        text_label_->SetVisible(visible);
    }
    Changed(false);
}

void LabelItem::Assign(TPersistent* source)
{
    if (auto* other = dynamic_cast<LabelItem*>(source)) {
        title_ = other->title_;
        text_ = other->text_;
        visible_ = other->visible_;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(source);
}

QD_label_group::QD_label_group(TComponent* owner)
    : QD_item_group(owner), labels_(std::make_unique<LabelCollection>(this))
{
}

QD_label_group::~QD_label_group() { labels_.reset(); }

void QD_label_group::setLabels(LabelCollection* labels)
{
    labels_->Assign(labels);
    layout();
}

void QD_label_group::setMaxTitleWidth(int width)
{
    if (width == max_title_width_)
        return;
    max_title_width_ = width;
    layout();
}

void QD_label_group::layout()
{
    if (laying_out_)
        return;
    laying_out_ = true;
    LabelCollection& c = *labels_;
    c.visible_count = 0;
    TFont bold;
    bold.Assign(*Font());
    bold.SetStyle(TFontStyles{fsBold});
    // Titles are shown in bold, so they must be measured in bold. Paint() assigns the font it
    // needs itself and is not disturbed by this.
    Canvas()->Font()->Assign(bold);
    int widest = 0;
    for (int i = 0; i < c.Count(); ++i) {
        LabelItem* item = c.Item(i);
        if (item->Visible()) {
            ++c.visible_count;
            // Only visible titles count, so a long hidden one does not widen the column.
            widest = std::max(widest, Canvas()->TextExtent(item->Title()).cx);
        }
        for (auto* label : {&item->title_label_, &item->text_label_}) {
            // Labels are made once; later passes only refresh them. Automatic sizing is turned off
            // so that the bounds set below hold.
            if (*label)
                continue;
            *label = std::make_unique<TLabel>(nullptr);
            TLabel* l = label->get();
            l->SetParent(this);
            l->SetAutoSize(false);
            l->SetTransparent(false);
            l->SetParentColor(false);
            l->SetParentFont(false);
        }
        item->title_label_->SetFont(bold);
        item->title_label_->SetColor(clRed);
        item->text_label_->SetFont(*Font());
        item->text_label_->SetColor(clBlue);
        item->title_label_->SetCaption(item->Title());
        item->text_label_->SetCaption(item->Text());
        item->title_label_->SetVisible(item->Visible());
        item->text_label_->SetVisible(item->Visible());
    }
    // The column gets 2 spare pixels but never exceeds the limit: with a limit of 100, a widest
    // title of 80 gives 82 and one of 140 gives 100.
    c.title_width = std::min(max_title_width_, widest + 2);
    const int top = row_height_ / 2 + 8;
    const int inner = Width() - 12;
    int k = 0;
    for (int i = 0; i < c.Count(); ++i) {
        LabelItem* item = c.Item(i);
        if (!item->Visible())
            continue;
        int y = k * row_height_ + top;
        item->title_label_->SetBounds(12, y, c.title_width, row_height_);
        // The text begins 12 pixels after the title and reaches to 12 pixels before the right
        // edge. For a width of 300 and a title width of 82 it starts at 106 and is 182 wide,
        // ending at 288.
        item->text_label_->SetBounds(c.title_width + 24, y, inner - c.title_width - 24, row_height_);
        ++k;
    }
    // Three visible items with a row height of 17 need 51 + 16 + 12 = 79 pixels.
    c.needed_height = c.visible_count * row_height_ + top + 12;
    if (AutoSize())
        SetHeight(c.needed_height);
    laying_out_ = false;
}

void QD_label_group::fontChangedHandler()
{
    Canvas()->Font()->Assign(*Font());
    row_height_ = Canvas()->TextHeight(L"Wy") + 4;
    // The layout runs even if the row height stays the same, because another font can change the
    // width of the titles.
    layout();
}
