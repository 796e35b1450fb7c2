/*
 * Lends the caller's canvas to a drawing callback by pointing it at a temporary bitmap, then
 * copies the finished pixels to the painter.
 */
#include "platform/vcl/owner_draw.h"

#include "platform/vcl/bitmap_image.h"

#include <QPainter>
#include <QRect>

void PaintOwnerDrawn(QPainter* painter, const QRect& rect, TCanvas* canvas,
                     const std::function<void(const TRect& itemRect)>& draw)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    TBitmap bitmap(rect.width(), rect.height());
    canvas->SetHandle(bitmap.Canvas()->Handle());
    draw(TRect(0, 0, rect.width(), rect.height()));
    // The handle belongs to the local bitmap, so the canvas lets go of it before that bitmap is
    // destroyed.
    canvas->SetHandle(nullptr);
    painter->drawImage(rect.topLeft(), bitmap.image().pixels());
}
