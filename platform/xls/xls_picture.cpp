#include "platform/xls/xls_picture.h"

#include "platform/vcl/bitmap_image.h"

#include <QBuffer>
#include <QByteArray>

namespace xlsw {

std::string PngData(const TPngImage& picture)
{
    if (picture.Width() <= 0 || picture.Height() <= 0)
        return {};
    TBitmap bitmap;
    picture.AssignTo(bitmap);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.image().pixels().save(&buffer, "PNG"))
        return {};
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace xlsw
