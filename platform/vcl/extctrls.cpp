/*
 * Implements a bevelled panel, a draggable splitter bar, a picture holder with its image control,
 * an owner-painted box and a colour combo box. Property setters store the value and invalidate,
 * and the Paint methods later draw from the stored fields; setters that alter the panel's inner
 * area also realign its children. A picture reports a new graphic through its change event, which
 * the image uses to resize and repaint itself. The splitter keeps its drag state between mouse
 * down and mouse up. The colour box keeps each colour in the object slot of its list item, and
 * drawing and selection read it back from there.
 */
#include "platform/vcl/extctrls.h"

#include "platform/vcl/pngimage.h"
#include "platform/win/gdi.h"

#include <algorithm>
#include <cwctype>

// Panel --------------------------------------------------------------------------------

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner)
{
    // The panel holds child controls, and csOpaque fits Paint, which covers the whole client area
    // itself.
    SetControlStyle(ControlStyle() | csAcceptsControls | csSetCaption | csOpaque);
    SetBounds(Left(), Top(), 185, 41);
    SetParentColor(false);
    SetColor(clBtnFace);
}

// With a border of 2, a raised outer bevel and no inner one, a bevel width of 1 gives 2 + 1 = 3 on
// each side. A bvSpace bevel takes room like a visible one.
int TCustomPanel::BevelSize() const
{
    int size = border_width_;
    if (bevel_outer_ != bvNone)
        size += bevel_width_;
    if (bevel_inner_ != bvNone)
        size += bevel_width_;
    return size;
}

// Aligned children are laid out in the rectangle left here, so it has to lose the same widths that
// Paint covers with bevels and border. A setter that changes BevelSize therefore calls Realign as
// well as Invalidate.
void TCustomPanel::AdjustClientRect(TRect& rect)
{
    TCustomControl::AdjustClientRect(rect);
    int size = BevelSize();
    rect.Inflate(-size, -size);
}

void TCustomPanel::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    // Frame3D draws along the edge of r and shrinks r by the width drawn, so the calls below must
    // run from the outside in: outer bevel, border, inner bevel. What remains of r is the face.
    auto bevel = [&](TPanelBevel b) {
        if (b == bvNone)
            return;
        TColor top = b == bvLowered ? clBtnShadow : clBtnHighlight;
        TColor bottom = b == bvLowered ? clBtnHighlight : clBtnShadow;
        // A bvSpace bevel is drawn in the face colour, so it shows as an empty band.
        if (b == bvSpace)
            top = bottom = Color();
        Frame3D(canvas, r, top, bottom, bevel_width_);
    };
    bevel(bevel_outer_);
    if (border_width_ > 0)
        Frame3D(canvas, r, Color(), Color(), border_width_);
    bevel(bevel_inner_);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    std::wstring text = Caption();
    if (!show_caption_ || text.empty())
        return;
    canvas->SetFont(*Font());
    // A clear brush keeps the text from painting its own background over the face.
    canvas->Brush()->SetStyle(bsClear);
    // DrawText honours the bottom and centre vertical flags only together with DT_SINGLELINE, so a
    // caption stays on one line.
    UINT flags = DT_EXPANDTABS | DT_SINGLELINE;
    flags |= alignment_ == taLeftJustify ? DT_LEFT : alignment_ == taRightJustify ? DT_RIGHT : DT_CENTER;
    flags |= vertical_alignment_ == taAlignTop ? DT_TOP : vertical_alignment_ == taAlignBottom ? DT_BOTTOM : DT_VCENTER;
    RECT rr = r;
    DrawTextW(canvas->Handle(), text.c_str(), static_cast<int>(text.size()), &rr, flags);
}

void TCustomPanel::WndProc(TMessage& message)
{
    TCustomControl::WndProc(message);
    // The caption is painted by Paint and not by a native window, so a new text shows only after a
    // repaint.
    if (message.Msg == CM_TEXTCHANGED)
        Invalidate();
}

void TCustomPanel::SetBevelInner(TPanelBevel value)
{
    bevel_inner_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelOuter(TPanelBevel value)
{
    bevel_outer_ = value;
    Realign();
    Invalidate();
}

void TCustomPanel::SetBevelWidth(int value)
{
    // The width is at least 1; a bevel is switched off with bvNone, not with a zero width.
    bevel_width_ = std::max(1, value);
    Realign();
    Invalidate();
}

void TCustomPanel::SetBorderWidth(int value)
{
    border_width_ = std::max(0, value);
    Realign();
    Invalidate();
}

void TCustomPanel::SetAlignment(TAlignment value)
{
    alignment_ = value;
    Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment value)
{
    vertical_alignment_ = value;
    Invalidate();
}

void TCustomPanel::SetShowCaption(bool value)
{
    show_caption_ = value;
    Invalidate();
}

// Splitter -------------------------------------------------------------------------------

TSplitter::TSplitter(TComponent* owner) : TGraphicControl(owner)
{
    SetAlign(alLeft);
    SetBounds(Left(), Top(), 3, 100);
    SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool value)
{
    beveled_ = value;
    Invalidate();
}

// Edges are compared for equality: a left-aligned bar at Left 100 finds a left-aligned control
// whose Right is 100, but not one ending at 99. The first match in the parent's control order
// wins, and a bar with an alignment other than the four sides finds none.
TControl* TSplitter::ResizeControl() const
{
    TWinControl* parent = Parent();
    if (!parent)
        return nullptr;
    TRect me = BoundsRect();
    // The visible control of the same alignment whose edge touches the bar's near side.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align())
            continue;
        TRect r = c->BoundsRect();
        bool touches = false;
        switch (Align()) {
        case alLeft: touches = r.Right == me.Left; break;
        case alRight: touches = r.Left == me.Right; break;
        case alTop: touches = r.Bottom == me.Top; break;
        case alBottom: touches = r.Top == me.Bottom; break;
        default: break;
        }
        if (touches)
            return c;
    }
    return nullptr;
}

void TSplitter::Paint()
{
    TCanvas* canvas = Canvas();
    TRect r = ClientRect();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(r);
    if (beveled_) {
        TRect b = r;
        // The bevel is narrowed about the middle of the bar to a line about 2 pixels thick: a bar
        // 10 wide loses (10 - 2) / 2 = 4 on each side, while one 3 wide loses nothing.
        if (horizontal())
            b.Inflate(-std::max(0, (r.Width() - 2) / 2) + 0, 0);
        else
            b.Inflate(0, -std::max(0, (r.Height() - 2) / 2));
        Frame3D(canvas, b, clBtnHighlight, clBtnShadow, 1);
    }
    if (OnPaint)
        OnPaint(this);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TGraphicControl::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    // The control is looked up once per drag and kept, because its edge is what the drag moves.
    // The pointer is borrowed and dropped in MouseUp.
    control_ = ResizeControl();
    if (!control_)
        return;
    dragging_ = true;
    // Positions are taken in the parent's coordinates, as the bar itself moves along while the
    // control is resized and its own coordinates would shift under the mouse.
    TPoint p = ClientToParent(TPoint(x, y));
    down_pos_ = horizontal() ? p.x : p.y;
    start_size_ = horizontal() ? control_->Width() : control_->Height();
}

void TSplitter::MouseMove(TShiftState shift, int x, int y)
{
    TGraphicControl::MouseMove(shift, x, y);
    if (!dragging_ || !control_)
        return;
    TPoint p = ClientToParent(TPoint(x, y));
    // The size is worked out from the start of the drag, not from the last move, so refused or
    // clamped steps do not add up to an error.
    int delta = (horizontal() ? p.x : p.y) - down_pos_;
    // A control at the right or bottom grows when the bar moves towards zero. A right-aligned
    // control 200 wide, dragged 10 to the left, gets 200 + 10 = 210.
    if (Align() == alRight || Align() == alBottom)
        delta = -delta;
    int size = std::max(start_size_ + delta, min_size_);
    bool accept = true;
    // The handler gets the size after the minimum was applied and may change it; its value is not
    // clamped again. It is asked under rsNone too, where no resize follows.
    if (OnCanResize)
        OnCanResize(this, size, accept);
    if (!accept || resize_style_ == rsNone)
        return;
    if (horizontal())
        control_->SetWidth(size);
    else
        control_->SetHeight(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // Noted before the drag state is cleared, so that OnMoved runs with the drag already over. It
    // fires after each drag that had a control to resize, even when the size ended up the same.
    bool moved = dragging_ && control_;
    dragging_ = false;
    control_ = nullptr;
    TGraphicControl::MouseUp(button, shift, x, y);
    if (moved && OnMoved)
        OnMoved(this);
}

// Picture and image -----------------------------------------------------------------------

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed()
{
    if (OnChange)
        OnChange(this);
}

// The picture owns the graphic from here on and deletes the one it held; null leaves the picture
// empty.
void TPicture::SetGraphic(TGraphic* graphic)
{
    graphic_.reset(graphic);
    Changed();
}

// Asking for a bitmap is not a plain read: a graphic of another kind, such as a loaded PNG, is
// deleted and replaced by an empty bitmap, and OnChange fires. The picture keeps ownership of the
// result.
TBitmap* TPicture::Bitmap()
{
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get()))
        return b;
    graphic_ = std::make_unique<TBitmap>();
    Changed();
    return static_cast<TBitmap*>(graphic_.get());
}

bool TPicture::LoadFromFile(const std::wstring& path)
{
    // The last four characters choose the reader, in either case: "A.PNG" is read as PNG, while
    // any other ending, or a path shorter than four characters, is tried as a bitmap.
    std::wstring ext = path.size() >= 4 ? path.substr(path.size() - 4) : std::wstring();
    for (wchar_t& c : ext)
        c = static_cast<wchar_t>(std::towlower(c));
    std::unique_ptr<TGraphic> g;
    if (ext == L".png")
        g = std::make_unique<TPngImage>();
    else
        g = std::make_unique<TBitmap>();
    // The file is read into a separate graphic first, so a failed load keeps the old picture and
    // fires no OnChange.
    if (!g->LoadFromFile(path))
        return false;
    graphic_ = std::move(g);
    Changed();
    return true;
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>())
{
    SetBounds(Left(), Top(), 105, 105);
    // Each change of the picture passes here, so an auto-sized image follows a newly loaded
    // graphic without further calls. The handler holds a bare pointer to the image.
    picture_->OnChange = [this](TObject*) {
        AdjustSize();
        Invalidate();
    };
}

// The picture is destroyed after this body, and its handler must not reach an image that is
// already going away.
TImage::~TImage() { picture_->OnChange = nullptr; }

void TImage::SetCenter(bool value)
{
    center_ = value;
    Invalidate();
}

void TImage::SetStretch(bool value)
{
    stretch_ = value;
    Invalidate();
}

void TImage::SetProportional(bool value)
{
    proportional_ = value;
    Invalidate();
}

void TImage::SetTransparent(bool value)
{
    transparent_ = value;
    if (TGraphic* g = picture_->Graphic())
        g->SetTransparent(value);
    Invalidate();
}

void TImage::SetAutoSize(bool value)
{
    TGraphicControl::SetAutoSize(value);
    AdjustSize();
}

void TImage::AdjustSize()
{
    // An empty picture has size 0 and leaves the bounds alone, so the control does not collapse to
    // nothing.
    if (AutoSize() && picture_->Width() > 0 && picture_->Height() > 0)
        SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}

void TImage::Paint()
{
    TGraphic* g = picture_->Graphic();
    if (!g || g->Empty())
        return;
    TRect client = ClientRect();
    int w = g->Width();
    int h = g->Height();
    // Proportional alone only shrinks a graphic that is too large; together with stretch it
    // enlarges a small one as well. Stretch alone fills the client area and may distort.
    if (stretch_ || (proportional_ && (w > client.Width() || h > client.Height()))) {
        if (proportional_ && w > 0 && h > 0) {
            // The smaller ratio makes both sides fit: 200 x 100 in a 100 x 100 client has ratios
            // 0.5 and 1, so it is drawn 100 x 50 and, when centred, starts at y = 25.
            double scale = std::min(double(client.Width()) / w, double(client.Height()) / h);
            w = static_cast<int>(w * scale);
            h = static_cast<int>(h * scale);
        } else {
            w = client.Width();
            h = client.Height();
        }
    }
    int x = center_ ? (client.Width() - w) / 2 : 0;
    int y = center_ ? (client.Height() - h) / 2 : 0;
    Canvas()->StretchDraw(Bounds(x, y, w, h), g);
}

// Paint box ---------------------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner)
{
    SetControlStyle(ControlStyle() | csReplicatable);
    SetBounds(Left(), Top(), 105, 105);
}

void TPaintBox::Paint()
{
    // Font and brush colour are set anew on each paint, so OnPaint starts from the control's own
    // values whatever the last handler left on the canvas.
    Canvas()->SetFont(*Font());
    Canvas()->Brush()->SetColor(Color());
    if (OnPaint)
        OnPaint(this);
}

// Colour box -----------------------------------------------------------------------------------

namespace {

struct NamedColor {
    TColor color;
    const wchar_t* name;
};

const NamedColor kStandardColors[] = {
    {clBlack, L"Black"}, {clMaroon, L"Maroon"}, {clGreen, L"Green"}, {clOlive, L"Olive"},
    {clNavy, L"Navy"},   {clPurple, L"Purple"}, {clTeal, L"Teal"},   {clGray, L"Gray"},
    {clSilver, L"Silver"}, {clRed, L"Red"},     {clLime, L"Lime"},   {clYellow, L"Yellow"},
    {clBlue, L"Blue"},   {clFuchsia, L"Fuchsia"}, {clAqua, L"Aqua"}, {clWhite, L"White"},
};

const NamedColor kExtendedColors[] = {
    {clMoneyGreen, L"Money Green"}, {clSkyBlue, L"Sky Blue"}, {clCream, L"Cream"}, {clMedGray, L"Medium Gray"},
};

const NamedColor kSystemColors[] = {
    {clScrollBar, L"Scroll Bar"}, {clBackground, L"Background"}, {clActiveCaption, L"Active Caption"},
    {clInactiveCaption, L"Inactive Caption"}, {clMenu, L"Menu"}, {clWindow, L"Window"},
    {clWindowFrame, L"Window Frame"}, {clMenuText, L"Menu Text"}, {clWindowText, L"Window Text"},
    {clCaptionText, L"Caption Text"}, {clActiveBorder, L"Active Border"}, {clInactiveBorder, L"Inactive Border"},
    {clAppWorkSpace, L"Application Workspace"}, {clHighlight, L"Highlight"}, {clHighlightText, L"Highlight Text"},
    {clBtnFace, L"Button Face"}, {clBtnShadow, L"Button Shadow"}, {clGrayText, L"Gray Text"},
    {clBtnText, L"Button Text"}, {clInactiveCaptionText, L"Inactive Caption Text"},
    {clBtnHighlight, L"Button Highlight"}, {cl3DDkShadow, L"3D Dark Shadow"}, {cl3DLight, L"3D Light"},
    {clInfoText, L"Info Text"}, {clInfoBk, L"Info Background"},
};

} // namespace

TCustomColorBox::TCustomColorBox(TComponent* owner) : TCustomComboBox(owner)
{
    SetStyle(csOwnerDrawFixed);
}

void TCustomColorBox::CreateWnd()
{
    TCustomComboBox::CreateWnd();
    // A list already filled, by SetColorStyle or for an earlier window, is not filled again here.
    if (!populated_)
        PopulateList();
}

void TCustomColorBox::SetColorStyle(TColorBoxStyle value)
{
    color_style_ = value;
    PopulateList();
}

// Rebuilds the list in a fixed order: custom, none and default entries, the colour tables the
// style asks for, then whatever OnGetColors adds. The selection is kept by colour, as an item's
// index may differ after the refill.
void TCustomColorBox::PopulateList()
{
    // Set before the items are touched, so a window made during the fill does not start a second
    // one from CreateWnd.
    populated_ = true;
    TColor keep = Selected();
    // Selected gives black when nothing is selected, so the index has to tell whether there was a
    // selection to restore.
    bool had = ItemIndex() >= 0;
    TStrings* items = Items();
    items->BeginUpdate();
    items->Clear();
    if (color_style_.Contains(cbCustomColor))
        items->AddObject(L"Custom...", ColorObject(clBlack));
    if (color_style_.Contains(cbIncludeNone))
        items->AddObject(L"None", ColorObject(clNone));
    if (color_style_.Contains(cbIncludeDefault))
        items->AddObject(L"Default", ColorObject(clDefault));
    auto add = [&](const NamedColor* first, const NamedColor* last) {
        for (const NamedColor* c = first; c != last; ++c)
            items->AddObject(c->name, ColorObject(c->color));
    };
    if (color_style_.Contains(cbStandardColors))
        add(std::begin(kStandardColors), std::end(kStandardColors));
    if (color_style_.Contains(cbExtendedColors))
        add(std::begin(kExtendedColors), std::end(kExtendedColors));
    if (color_style_.Contains(cbSystemColors))
        add(std::begin(kSystemColors), std::end(kSystemColors));
    if (color_style_.Contains(cbCustomColors) && OnGetColors)
        OnGetColors(this, items);
    items->EndUpdate();
    if (had)
        SetSelected(keep);
}

TColor TCustomColorBox::Colors(int index) const
{
    // The object slot holds the colour value itself, as stored by ColorObject, not an address; it
    // must never be dereferenced or freed.
    return static_cast<TColor>(reinterpret_cast<std::intptr_t>(Items()->Objects(index)));
}

TColor TCustomColorBox::Selected() const
{
    int i = ItemIndex();
    return i >= 0 ? Colors(i) : clBlack;
}

// Selects the first item with this colour; a colour missing from the list clears the selection.
void TCustomColorBox::SetSelected(TColor value)
{
    for (int i = 0; i < Items()->Count(); ++i)
        if (Colors(i) == value) {
            SetItemIndex(i);
            return;
        }
    SetItemIndex(-1);
}

void TCustomColorBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    if (OnDrawItem) {
        TCustomComboBox::DrawItem(Index, Rect, State);
        return;
    }
    TCanvas* canvas = Canvas();
    canvas->SetFont(*Font());
    bool selected = State.Contains(odSelected);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selected ? clHighlight : Color());
    canvas->FillRect(Rect);
    // The background is filled before this test, so a call without a valid item still leaves a
    // clean area.
    if (Index < 0 || Index >= Items()->Count())
        return;
    TColor color = Colors(Index);
    if (color == clNone)
        color = none_color_;
    else if (color == clDefault)
        color = default_color_;
    // In a row 16 high the swatch is 12 x 12, from 2 to 14, and the text starts at 18.
    int box = Rect.Height() - 4;
    TRect swatch(Rect.Left + 2, Rect.Top + 2, Rect.Left + 2 + box, Rect.Top + 2 + box);
    canvas->Brush()->SetColor(color);
    canvas->FillRect(swatch);
    canvas->Brush()->SetColor(clBlack);
    canvas->FrameRect(swatch);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(selected ? clHighlightText : Font()->Color());
    std::wstring name = Items()->Get(Index);
    RECT text{swatch.Right + 4, Rect.Top, Rect.Right, Rect.Bottom};
    DrawTextW(canvas->Handle(), name.c_str(), static_cast<int>(name.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
