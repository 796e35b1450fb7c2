// A collapsible panel with a caption bar: a click on the bar collapses the
// panel to the bar or expands it again. The bar shows a glossy two-part
// gradient, an optional state image and the caption.
#pragma once

#include "platform/vcl/extctrls.h"
#include "platform/vcl/imglist.h"
#include "qd/colors.h"

#include <memory>

// Asked before the panel collapses or expands; clearing allow cancels it.
using QD_AllowEvent = std::function<void(TObject* sender, bool& allow)>;

class QD_CaptionPanel : public TPanel {
public:
    explicit QD_CaptionPanel(TComponent* owner);
    ~QD_CaptionPanel() override;

    int CaptionHeight() const { return caption_height_; }
    void set_caption_height(int height);
    TColor CaptionColor() const { return caption_color_; }
    void set_caption_color(TColor color);
    TFont* CaptionFont() const { return caption_font_.get(); }
    void set_caption_font(const TFont& font);
    bool Expanded() const { return expanded_; }
    void set_expanded(bool value);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    int CollapsedImage() const { return collapsed_image_; }
    int ExpandedImage() const { return expanded_image_; }
    // Index 0 sets CollapsedImage, 1 ExpandedImage.
    void set_images(int index, int image);
    bool QuickRepaint() const { return quick_repaint_; }
    void SetQuickRepaint(bool value) { quick_repaint_ = value; }
    QD_Colors* Colors() const { return colors_.get(); }
    void set_colors(QD_Colors* colors);

    QD_AllowEvent OnExpand;
    QD_AllowEvent OnCollapse;

    void Loaded() override;
    void WndProc(TMessage& message) override;
    void Click() override;

protected:
    void AdjustClientRect(TRect& rect) override;
    void Paint() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    void paint_bar();
    int caption_height_ = 22;
    TColor caption_color_ = clActiveCaption;
    std::unique_ptr<TFont> caption_font_;
    bool expanded_ = true;
    TImageList* images_ = nullptr;
    int collapsed_image_ = -1;
    int expanded_image_ = -1;
    bool quick_repaint_ = true;
    std::unique_ptr<QD_Colors> colors_;
    int saved_height_ = 0;
    bool saved_auto_size_ = false;
    std::unique_ptr<TBitmap> bar_;
};
