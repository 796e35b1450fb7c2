// The pixels behind a TBitmap (internal to the stand-in: Qt types).
#pragma once

#include "platform/vcl/graphics.h"
#include "platform/win/gdi_objects.h"

#include <QImage>

struct BitmapImage {
    win::Bitmap* bitmap = nullptr; // the GDI bitmap; its image holds the pixels
    QImage& pixels();
    const QImage& pixels() const;
};

// Draws an image into a canvas's device context, scaled to rect, blending
// by alpha (SRCCOPY when opaque is true).
void draw_image(TCanvas* canvas, const TRect& rect, const QImage& image, bool opaque);
// The image of a TGraphic drawn alone (for pictures that are not bitmaps).
QImage image_of(TBitmap& bitmap);
