#include "platform/xls/xls_picture.h"

#include "platform/vcl/bitmap_image.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>

namespace xlsw {

namespace {

// The PNG file without its physical resolution (pHYs chunk): the workbook
// then takes the picture at 96 DPI, one pixel per screen pixel. No whole
// number of dots per metre is 96 DPI, so any resolution Qt writes would
// make the picture a little smaller or larger.
std::string WithoutResolution(std::string png)
{
    std::size_t at = 8;  // after the signature
    while (at + 12 <= png.size()) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i])); };
        const std::uint32_t length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
        const std::size_t chunk = 12 + static_cast<std::size_t>(length);
        if (chunk > png.size() - at)
            break;
        if (png.compare(at + 4, 4, "pHYs") == 0) {
            png.erase(at, chunk);
            break;
        }
        at += chunk;
    }
    return png;
}

}  // namespace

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
    return WithoutResolution(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace xlsw
