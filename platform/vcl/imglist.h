// Image lists: equally sized pictures drawn by index, enabled or greyed.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

#include <functional>
#include <memory>

enum TColorDepth { cdDeviceDependent, cd4Bit, cd8Bit, cd16Bit, cd24Bit, cd32Bit };
enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };

struct ImageListPictures;

class TCustomImageList : public TComponent {
public:
    explicit TCustomImageList(TComponent* owner);
    TCustomImageList(TComponent* owner, int width, int height);
    ~TCustomImageList() override;
    TCustomImageList(const TCustomImageList&) = delete;
    TCustomImageList& operator=(const TCustomImageList&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Changing the size clears the list.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    int Count() const;
    TColorDepth ColorDepth() const { return depth_; }
    void SetColorDepth(TColorDepth depth) { depth_ = depth; }
    TDrawingStyle DrawingStyle() const { return style_; }
    void SetDrawingStyle(TDrawingStyle style) { style_ = style; }
    TColor BkColor() const { return bk_color_; }
    void SetBkColor(TColor color) { bk_color_ = color; }
    bool Masked() const { return masked_; }
    void SetMasked(bool value) { masked_ = value; }

    // Adds the pictures of a bitmap, cut into Width-wide pieces; white pixels
    // of the optional mask are transparent. Returns the first new index (-1 on failure).
    int Add(TBitmap* image, TBitmap* mask);
    // Adds with the pixels of mask_color transparent.
    int AddMasked(TBitmap* image, TColor mask_color);
    // Adds a picture whose alpha channel gives its transparency (32-bit, PNG).
    int AddImage(TGraphic* image);
    void Replace(int index, TBitmap* image, TBitmap* mask);
    void Delete(int index);
    void Clear();
    // Copies picture index into bitmap (32 bit with alpha); false for a bad index.
    bool GetBitmap(int index, TBitmap* bitmap) const;

    // Draws picture index with its top-left corner at (x, y); a picture
    // drawn disabled is embossed in the shadow and highlight colours.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    void Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type, bool enabled);

    TNotifyEvent OnChange;

private:
    void changed();
    int width_ = 16;
    int height_ = 16;
    TColorDepth depth_ = cd32Bit;
    TDrawingStyle style_ = dsNormal;
    TColor bk_color_ = clNone;
    bool masked_ = true;
    std::unique_ptr<ImageListPictures> pictures_;
};

class TImageList : public TCustomImageList {
public:
    using TCustomImageList::TCustomImageList;
};
