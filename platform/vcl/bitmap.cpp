// Bitmaps: pixels in a GDI bitmap with a canvas on a memory DC.
#include "platform/vcl/bitmap_image.h"
#include "platform/win/device_context.h"

#include <QBuffer>
#include <QFile>

// If the bitmap is selected into a device context, that context releases its surface before the
// image is handed out. Callers assign through the reference, which replaces the pixels while the
// GDI bitmap stays the same object.
QImage& BitmapImage::pixels()
{
    if (bitmap->dc)
        bitmap->dc->release_surface();
    return bitmap->image;
}

const QImage& BitmapImage::pixels() const
{
    if (bitmap->dc)
        bitmap->dc->release_surface();
    return bitmap->image;
}

// Does nothing without a canvas, a device context, a painter or an image. Scaling takes the
// nearest pixel, as smoothing is turned off.
void draw_image(TCanvas* canvas, const TRect& rect, const QImage& image, bool opaque)
{
    HDC dc = canvas ? canvas->Handle() : nullptr;
    if (!dc || image.isNull())
        return;
    QPainter* p = dc->begin();
    if (!p)
        return;
    p->setCompositionMode(opaque ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(QRect(rect.Left, rect.Top, rect.Width(), rect.Height()), image);
    // Back to normal blending, because the painter belongs to the device context and later drawing
    // may use it.
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

QImage image_of(TBitmap& bitmap)
{
    return bitmap.image().pixels();
}

// A canvas whose device context has the owner's bitmap selected, so drawing lands in the bitmap's
// own pixels. It keeps a reference to the owner and must not outlive it.
class TBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& owner) : owner_(owner) {}
    ~BitmapCanvas() override { free_handle(); }
    void free_handle()
    {
        // HandleAllocated is asked first so that freeing a canvas that was never used does not
        // create a context just to delete it.
        HDC dc = HandleAllocated() ? Handle() : nullptr;
        if (!dc)
            return;
        // The canvas lets go of the handle first, then the bitmap is deselected, and only then is
        // the context deleted.
        SetHandle(nullptr);
        SelectObject(dc, nullptr);
        DeleteDC(dc);
    }

protected:
    void CreateHandle() override
    {
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, owner_.Handle());
        SetHandle(dc);
    }

private:
    TBitmap& owner_;
};

// Both formats take 32 bits per pixel, which lets the loops below treat rows as QRgb, even for
// pf1bit and pf24bit.
static QImage::Format qformat(TPixelFormat f)
{
    return f == pf32bit ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

TBitmap::TBitmap() : image_(std::make_unique<BitmapImage>())
{
    // A 0 by 0 bitmap exists from the start, so the other methods can use image_->bitmap without a
    // null check.
    image_->bitmap = static_cast<win::Bitmap*>(CreateBitmap(0, 0, 1, 24, nullptr));
}

TBitmap::TBitmap(int width, int height) : TBitmap()
{
    SetSize(width, height);
}

TBitmap::~TBitmap()
{
    // The canvas goes first, since its context still has the bitmap selected; DeleteObject must
    // come after that is undone.
    canvas_.reset();
    DeleteObject(image_->bitmap);
}

BitmapImage& TBitmap::image() const
{
    return *image_;
}

HBITMAP TBitmap::Handle() const
{
    return image_->bitmap;
}

int TBitmap::Width() const
{
    return image_->bitmap->image.width();
}

int TBitmap::Height() const
{
    return image_->bitmap->image.height();
}

void TBitmap::SetWidth(int width)
{
    SetSize(width, Height());
}

void TBitmap::SetHeight(int height)
{
    SetSize(Width(), height);
}

// Negative sizes count as 0. The old picture keeps its top-left corner: growing from 10 to 15 wide
// adds 5 columns of background on the right, and shrinking crops.
void TBitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height())
        return;
    QImage& img = image_->pixels();
    QImage next(width, height, qformat(format_));
    // New area is fully transparent for pf32bit, white for pf1bit and black otherwise.
    next.fill(format_ == pf32bit ? 0u : (format_ == pf1bit ? 0xFFFFFFFFu : 0xFF000000u));
    if (!img.isNull() && width > 0 && height > 0) {
        QPainter p(&next);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(0, 0, img);
    }
    img = next;
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == format_)
        return;
    // Recorded even while the bitmap is empty, so that a later SetSize creates pixels in this
    // format.
    format_ = format;
    QImage& img = image_->pixels();
    image_->bitmap->monochrome = format == pf1bit;
    if (!img.isNull()) {
        img = img.convertToFormat(qformat(format));
        if (format == pf1bit)
            for (int y = 0; y < img.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
                // Each pixel becomes pure black or white by its grey value: red (255, 0, 0) has
                // grey 87 and turns black, yellow (255, 255, 0) has 215 and turns white.
                for (int x = 0; x < img.width(); ++x)
                    line[x] = qGray(line[x]) >= 128 ? 0xFFFFFFFFu : 0xFF000000u;
            }
    }
}

// An explicitly set colour wins. With clDefault the colour is read from the picture at each call,
// so it follows changes to the pixels; an empty bitmap gives clDefault.
TColor TBitmap::TransparentColor() const
{
    if (transparent_color_ != clDefault)
        return transparent_color_;
    const QImage& img = image_->pixels();
    if (img.isNull())
        return clDefault;
    // The bottom-left pixel, as the VCL takes it.
    return static_cast<TColor>(win::colorref(img.pixel(0, img.height() - 1)));
}

TCanvas* TBitmap::Canvas()
{
    if (!canvas_)
        canvas_ = std::make_unique<BitmapCanvas>(*this);
    return canvas_.get();
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this)
        return;
    format_ = source.format_;
    alpha_format_ = source.alpha_format_;
    transparent_ = source.transparent_;
    transparent_color_ = source.transparent_color_;
    image_->bitmap->monochrome = source.image_->bitmap->monochrome;
    // copy() makes a deep copy, so later drawing in one bitmap does not show in the other. The
    // target keeps its own handle and canvas.
    image_->pixels() = source.image_->pixels().copy();
}

void TBitmap::Assign(TPersistent* source)
{
    if (auto* b = dynamic_cast<TBitmap*>(source)) {
        Assign(*b);
        return;
    }
    TPersistent::Assign(source);
}

void* TBitmap::ScanLine(int row)
{
    QImage& img = image_->pixels();
    if (row < 0 || row >= img.height())
        return nullptr;
    // Row 0 is the top row. The pointer is good only until the pixels are replaced, for example by
    // SetSize or Assign.
    return img.scanLine(row);
}

// An image that could not be decoded leaves the bitmap as it was and gives false. The format is
// set before the pixels are stored, so format_ and the monochrome flag match what was loaded.
static bool load_into(TBitmap& bitmap, QImage loaded)
{
    if (loaded.isNull())
        return false;
    bool alpha = loaded.hasAlphaChannel();
    bitmap.SetPixelFormat(alpha ? pf32bit : pf24bit);
    bitmap.SetAlphaFormat(alpha ? afDefined : afIgnored);
    bitmap.image().pixels() = loaded.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return true;
}

bool TBitmap::LoadFromFile(const std::wstring& path)
{
    return load_into(*this, QImage(QString::fromStdWString(path)));
}

bool TBitmap::LoadFromData(const void* data, std::size_t size)
{
    QImage img;
    img.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size));
    return load_into(*this, img);
}

bool TBitmap::SaveToFile(const std::wstring& path) const
{
    QString p = QString::fromStdWString(path);
    // Any extension other than .png, in upper or lower case, is written as BMP.
    const char* fmt = p.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "PNG" : "BMP";
    return image_->pixels().save(p, fmt);
}

// Draws scaled to rect in one of three ways: with the transparent colour cut out, with
// premultiplied alpha, or plainly. Transparency is tested first and takes precedence over the
// alpha format. Drawing onto the bitmap's own canvas is skipped.
void TBitmap::Draw(TCanvas* canvas, const TRect& rect)
{
    const QImage& img = image_->pixels();
    if (img.isNull() || (canvas && canvas->Handle() == (canvas_ ? canvas_->Handle() : nullptr)))
        return;
    if (transparent_) {
        QImage keyed = img.convertToFormat(QImage::Format_ARGB32);
        // Only the 24 colour bits are compared, so a pixel matches whatever its alpha is. Matches
        // become 0, which is fully transparent.
        QRgb key = win::qcolor(ColorToRGB(TransparentColor())).rgb() & 0xFFFFFF;
        for (int y = 0; y < keyed.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
            for (int x = 0; x < keyed.width(); ++x)
                if ((line[x] & 0xFFFFFF) == key)
                    line[x] = 0;
        }
        draw_image(canvas, rect, keyed, false);
        return;
    }
    bool blend = format_ == pf32bit && alpha_format_ != afIgnored;
    if (alpha_format_ == afPremultiplied) {
        QImage pm = img;
        // Relabels the bits without converting them, because the colours are already multiplied by
        // alpha; a conversion would multiply them a second time.
        pm.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
        draw_image(canvas, rect, pm, false);
        return;
    }
    draw_image(canvas, rect, blend ? img : img.convertToFormat(QImage::Format_RGB32), !blend);
}
