// PNG pictures: an ARGB image read and written through Qt's image formats.
#include "platform/vcl/pngimage.h"
#include "platform/vcl/bitmap_image.h"

struct PngPixels {
    QImage image;
};

TPngImage::TPngImage() : pixels_(std::make_unique<PngPixels>())
{
    transparent_ = true;
}

// Defined here because unique_ptr needs the complete PngPixels to delete it, and the header only
// declares that type.
TPngImage::~TPngImage() = default;

int TPngImage::Width() const
{
    return pixels_->image.width();
}

int TPngImage::Height() const
{
    return pixels_->image.height();
}

void TPngImage::Draw(TCanvas* canvas, const TRect& rect)
{
    draw_image(canvas, rect, pixels_->image, false);
}

bool TPngImage::LoadFromFile(const std::wstring& path)
{
    QImage img(QString::fromStdWString(path), "PNG");
    if (img.isNull())
        return false;
    // Reached only after a good decode, so a failed load leaves the previous picture in place.
    pixels_->image = img.convertToFormat(QImage::Format_ARGB32);
    return true;
}

bool TPngImage::LoadFromData(const void* data, std::size_t size)
{
    QImage img;
    if (!img.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size), "PNG"))
        return false;
    pixels_->image = img.convertToFormat(QImage::Format_ARGB32);
    return true;
}

bool TPngImage::SaveToFile(const std::wstring& path) const
{
    // An empty picture counts as a failed save; the null test comes first, so no file is written
    // for it.
    return !pixels_->image.isNull() && pixels_->image.save(QString::fromStdWString(path), "PNG");
}

void TPngImage::AssignTo(TBitmap& bitmap) const
{
    bitmap.SetPixelFormat(pf32bit);
    bitmap.SetAlphaFormat(afDefined);
    // The pixel image is replaced whole, so its size becomes that of this picture whatever it was
    // before.
    bitmap.image().pixels() = pixels_->image.convertToFormat(QImage::Format_ARGB32);
}

void TPngImage::Assign(const TBitmap& bitmap)
{
    pixels_->image = bitmap.image().pixels().convertToFormat(QImage::Format_ARGB32);
}

void TPngImage::Assign(TPersistent* source)
{
    // A null source fails both casts and ends at the base class, as does a source of another type.
    if (auto* b = dynamic_cast<TBitmap*>(source)) {
        Assign(*b);
        return;
    }
    if (auto* p = dynamic_cast<TPngImage*>(source)) {
        pixels_->image = p->pixels_->image;
        return;
    }
    TPersistent::Assign(source);
}
