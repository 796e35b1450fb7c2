// Image lists: each picture kept as an ARGB image.
#include "platform/vcl/imglist.h"
#include "platform/vcl/bitmap_image.h"
#include "platform/vcl/pngimage.h"
#include "platform/win/device_context.h"

#include <vector>

// Defined here so that the header needs no QImage. Each entry is width_ by height_ pixels in
// ARGB32: the pieces come from cut, and a change of size empties the list.
struct ImageListPictures {
    std::vector<QImage> images;
};

TCustomImageList::TCustomImageList(TComponent* owner)
    : TComponent(owner), pictures_(std::make_unique<ImageListPictures>())
{
}

TCustomImageList::TCustomImageList(TComponent* owner, int width, int height) : TCustomImageList(owner)
{
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Defaulted here because unique_ptr needs the complete ImageListPictures to delete it.
TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetWidth(int width)
{
    SetSize(width, height_);
}

void TCustomImageList::SetHeight(int height)
{
    SetSize(width_, height);
}

void TCustomImageList::SetSize(int width, int height)
{
    width = std::max(1, width);
    height = std::max(1, height);
    // The same size again keeps the pictures and fires no OnChange. The comparison follows the
    // clamping, so 0 counts as 1.
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    Clear();
}

int TCustomImageList::Count() const
{
    return static_cast<int>(pictures_->images.size());
}

void TCustomImageList::changed()
{
    if (OnChange)
        OnChange(this);
}

// Copies the top h rows of the strip into pieces of w by h, from left to right. Both sizes must be
// at least 1; the constructor and SetSize see to that.
static std::vector<QImage> cut(const QImage& strip, int w, int h)
{
    std::vector<QImage> out;
    // A strip 50 wide cut at 16 gives 3 pieces and drops the last 2 columns. A strip 10 wide still
    // gives one piece, whose right 6 columns stay transparent.
    int n = std::max(1, strip.width() / w);
    for (int i = 0; i < n; ++i) {
        QImage piece(w, h, QImage::Format_ARGB32);
        piece.fill(Qt::transparent);
        QPainter p(&piece);
        // Source mode copies colour and alpha as they are instead of blending them with the
        // transparent fill.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, strip, i * w, 0, w, h);
        p.end();
        out.push_back(piece);
    }
    return out;
}

// Builds the ARGB picture in three steps: settle the alpha, clear the pixels under the mask, clear
// those of the key colour. The alpha must come first, or forcing it opaque would undo the other
// two.
static QImage masked_image(TBitmap* image, TBitmap* mask, TColor key, bool use_key)
{
    QImage img = image_of(*image).convertToFormat(QImage::Format_ARGB32);
    // Alpha is kept just for a 32-bit bitmap that does not ignore it. In other cases the top byte
    // means nothing and a 0 there would make the pixel vanish, so it becomes 255.
    if (image->PixelFormat() != pf32bit || image->AlphaFormat() == afIgnored)
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                line[x] |= 0xFF000000u;
        }
    if (mask) {
        QImage m = image_of(*mask).convertToFormat(QImage::Format_RGB32);
        // Where the mask is smaller than the image, the pixels beyond it stay as they are. A mask
        // grey of 128 or more counts as white.
        for (int y = 0; y < img.height() && y < m.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            auto* ml = reinterpret_cast<const QRgb*>(m.constScanLine(y));
            for (int x = 0; x < img.width() && x < m.width(); ++x)
                if (qGray(ml[x]) >= 128)
                    line[x] = 0;
        }
    }
    if (use_key) {
        // The top byte is masked off on both sides, so the key matches whatever alpha a pixel has.
        QRgb k = win::qcolor(ColorToRGB(key)).rgb() & 0xFFFFFF;
        for (int y = 0; y < img.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if ((line[x] & 0xFFFFFF) == k)
                    line[x] = 0;
        }
    }
    return img;
}

int TCustomImageList::Add(TBitmap* image, TBitmap* mask)
{
    if (!image || image->Empty())
        return -1;
    // Taken before the pieces are appended: a strip of 3 added to a list of 5 returns 5 and fills
    // 5 to 7. OnChange fires once for the whole strip.
    int first = Count();
    for (QImage& piece : cut(masked_image(image, mask, clNone, false), width_, height_))
        pictures_->images.push_back(piece);
    changed();
    return first;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor mask_color)
{
    if (!image || image->Empty())
        return -1;
    int first = Count();
    for (QImage& piece : cut(masked_image(image, nullptr, mask_color, true), width_, height_))
        pictures_->images.push_back(piece);
    changed();
    return first;
}

int TCustomImageList::AddImage(TGraphic* image)
{
    if (!image || image->Empty())
        return -1;
    // masked_image works on a TBitmap, so the graphic is copied into a local one first. A graphic
    // that is neither a PNG nor a bitmap is refused with -1.
    TBitmap bitmap;
    if (auto* png = dynamic_cast<TPngImage*>(image)) {
        png->AssignTo(bitmap);
    } else if (auto* bmp = dynamic_cast<TBitmap*>(image)) {
        bitmap.Assign(*bmp);
    } else {
        return -1;
    }
    int first = Count();
    for (QImage& piece : cut(masked_image(&bitmap, nullptr, clNone, false), width_, height_))
        pictures_->images.push_back(piece);
    changed();
    return first;
}

void TCustomImageList::Replace(int index, TBitmap* image, TBitmap* mask)
{
    if (index < 0 || index >= Count() || !image)
        return;
    // A wider image contributes its first piece alone. cut returns at least one piece, so front()
    // is valid.
    pictures_->images[index] = cut(masked_image(image, mask, clNone, false), width_, height_).front();
    changed();
}

void TCustomImageList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Later pictures move down by one, so an index a caller has stored beyond this one now means
    // the next picture.
    pictures_->images.erase(pictures_->images.begin() + index);
    changed();
}

void TCustomImageList::Clear()
{
    pictures_->images.clear();
    changed();
}

bool TCustomImageList::GetBitmap(int index, TBitmap* bitmap) const
{
    if (!bitmap || index < 0 || index >= Count())
        return false;
    bitmap->SetPixelFormat(pf32bit);
    // With these two settings masked_image keeps the alpha if the bitmap is later added to a list
    // again.
    bitmap->SetAlphaFormat(afDefined);
    bitmap->image().pixels() = pictures_->images[index];
    return true;
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled)
{
    Draw(canvas, x, y, index, style_, itImage, enabled);
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle, TImageType, bool enabled)
{
    if (!canvas || index < 0 || index >= Count())
        return;
    const QImage& img = pictures_->images[index];
    if (enabled) {
        draw_image(canvas, Bounds(x, y, width_, height_), img, false);
        return;
    }
    // Greyed: the picture's shape embossed, highlight one pixel down and
    // right, shadow on top.
    HDC dc = canvas->Handle();
    QPainter* p = dc ? dc->begin() : nullptr;
    if (!p)
        return;
    // Makes a one-colour stencil of the picture. Pixels with alpha below 128 or a grey of 224 and
    // up are left out, so a white background does not turn into a solid block.
    auto shape = [&](COLORREF c) {
        QImage out(img.size(), QImage::Format_ARGB32);
        out.fill(Qt::transparent);
        QRgb colour = win::qcolor(c).rgb();
        for (int yy = 0; yy < img.height(); ++yy) {
            auto* in = reinterpret_cast<const QRgb*>(img.constScanLine(yy));
            auto* o = reinterpret_cast<QRgb*>(out.scanLine(yy));
            for (int xx = 0; xx < img.width(); ++xx)
                if (qAlpha(in[xx]) >= 128 && qGray(in[xx]) < 224)
                    o[xx] = colour;
        }
        return out;
    };
    p->drawImage(QPoint(x + 1, y + 1), shape(ColorToRGB(clBtnHighlight)));
    p->drawImage(QPoint(x, y), shape(ColorToRGB(clBtnShadow)));
}
