// Panels, splitters, images, paint boxes and the colour box.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/stdctrls.h"

#include <functional>
#include <memory>
#include <string>

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

// A container with bevels around a face and a caption in it.
class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);

    TPanelBevel BevelInner() const { return bevel_inner_; }
    void SetBevelInner(TPanelBevel value);
    TPanelBevel BevelOuter() const { return bevel_outer_; }
    void SetBevelOuter(TPanelBevel value);
    int BevelWidth() const { return bevel_width_; }
    void SetBevelWidth(int value);
    // The band between the bevels, in the face colour (inside the client area).
    int BorderWidth() const { return border_width_; }
    void SetBorderWidth(int value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TVerticalAlignment VerticalAlignment() const { return vertical_alignment_; }
    void SetVerticalAlignment(TVerticalAlignment value);
    bool FullRepaint() const { return full_repaint_; }
    void SetFullRepaint(bool value) { full_repaint_ = value; }
    bool ShowCaption() const { return show_caption_; }
    void SetShowCaption(bool value);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& rect) override;
    void WndProc(TMessage& message) override;
    // The bevel and border sizes taken off each side.
    int BevelSize() const;

private:
    TPanelBevel bevel_inner_ = bvNone;
    TPanelBevel bevel_outer_ = bvRaised;
    int bevel_width_ = 1;
    int border_width_ = 0;
    TAlignment alignment_ = taCenter;
    TVerticalAlignment vertical_alignment_ = taVerticalCenter;
    bool full_repaint_ = true;
    bool show_caption_ = true;
};

class TPanel : public TCustomPanel {
public:
    explicit TPanel(TComponent* owner) : TCustomPanel(owner) {}
};

using TCanResizeEvent = std::function<void(TObject* Sender, int& NewSize, bool& Accept)>;
enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// A bar between two aligned controls; dragging it resizes the control
// aligned on its near side.
class TSplitter : public TGraphicControl {
public:
    explicit TSplitter(TComponent* owner);
    bool Beveled() const { return beveled_; }
    void SetBeveled(bool value);
    int MinSize() const { return min_size_; }
    void SetMinSize(int value) { min_size_ = value; }
    TResizeStyle ResizeStyle() const { return resize_style_; }
    void SetResizeStyle(TResizeStyle value) { resize_style_ = value; }
    // The control the bar resizes; none when nothing lies beside it.
    TControl* ResizeControl() const;

    TNotifyEvent OnMoved;
    TNotifyEvent OnPaint;
    TCanResizeEvent OnCanResize;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    bool horizontal() const { return Align() == alLeft || Align() == alRight; }
    bool beveled_ = false;
    int min_size_ = 30;
    TResizeStyle resize_style_ = rsUpdate;
    bool dragging_ = false;
    int down_pos_ = 0;
    int start_size_ = 0;
    TControl* control_ = nullptr;
};

// The picture of an image: a graphic owned by it, or none.
class TPicture : public TPersistent {
public:
    TPicture();
    ~TPicture() override;
    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes the graphic over.
    void SetGraphic(TGraphic* graphic);
    // The picture as a bitmap, made empty when it holds something else.
    TBitmap* Bitmap();
    // Reads a PNG or bitmap file; false when it cannot.
    bool LoadFromFile(const std::wstring& path);
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    TNotifyEvent OnChange;
    // Tells the picture's user that the graphic changed.
    void Changed();

private:
    std::unique_ptr<TGraphic> graphic_;
};

// A picture on its parent's surface.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;
    TPicture* Picture() const { return picture_.get(); }
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Proportional() const { return proportional_; }
    void SetProportional(bool value);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value);
    void SetAutoSize(bool value) override;

protected:
    void Paint() override;
    void AdjustSize() override;

private:
    std::unique_ptr<TPicture> picture_;
    bool center_ = false;
    bool stretch_ = false;
    bool proportional_ = false;
    bool transparent_ = false;
};

// A surface its owner paints in OnPaint.
class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* owner);
    TNotifyEvent OnPaint;

protected:
    void Paint() override;
};

enum TColorBoxStyleItem {
    cbStandardColors, cbExtendedColors, cbSystemColors, cbIncludeNone, cbIncludeDefault, cbCustomColor,
    cbPrettyNames, cbCustomColors
};
using TColorBoxStyle = EnumSet<TColorBoxStyleItem>;
using TGetColorsEvent = std::function<void(TObject* Sender, TStrings* Items)>;

// A combo box of colours: each item a name with its colour as object,
// drawn as a swatch and the name.
class TCustomColorBox : public TCustomComboBox {
public:
    explicit TCustomColorBox(TComponent* owner);
    TColorBoxStyle ColorStyle() const { return color_style_; }
    // Refills the items from the style (and OnGetColors for custom colours).
    void SetColorStyle(TColorBoxStyle value);
    TColor Selected() const;
    void SetSelected(TColor value);
    TColor Colors(int index) const;
    std::wstring ColorNames(int index) const { return Items()->Get(index); }
    TColor DefaultColorColor() const { return default_color_; }
    void SetDefaultColorColor(TColor value) { default_color_ = value; }
    TColor NoneColorColor() const { return none_color_; }
    void SetNoneColorColor(TColor value) { none_color_ = value; }
    // Asked for the items when the style has cbCustomColors.
    TGetColorsEvent OnGetColors;
    // Fills the items now (also when the window is made).
    void PopulateList();

protected:
    void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
    void CreateWnd() override;

private:
    TColorBoxStyle color_style_{cbStandardColors, cbExtendedColors, cbSystemColors};
    TColor default_color_ = clBlack;
    TColor none_color_ = clBlack;
    bool populated_ = false;
};

class TColorBox : public TCustomColorBox {
public:
    explicit TColorBox(TComponent* owner) : TCustomColorBox(owner) {}
};

// The object of a colour box item for a colour.
inline TObject* ColorObject(TColor color) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(color)); }
