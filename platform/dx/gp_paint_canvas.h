// The library's GDI+ paint canvas: shapes with alpha on a device context,
// between BeginPaint and EndPaint.
#pragma once

#include "platform/vcl/graphics.h"
#include "platform/win/gdiplus.h"

#include <cstdint>

class TdxGPPaintCanvas {
public:
    TdxGPPaintCanvas() = default;
    ~TdxGPPaintCanvas();
    TdxGPPaintCanvas(const TdxGPPaintCanvas&) = delete;
    TdxGPPaintCanvas& operator=(const TdxGPPaintCanvas&) = delete;

    // Starts drawing on the device context, limited to the rectangle.
    void BeginPaint(HDC dc, const TRect& rect);
    // Ends drawing; safe to call when no paint is running.
    void EndPaint();
    bool Painting() const { return graphics_ != nullptr; }

    // The rectangle filled with the brush colour at brushAlpha and outlined
    // on its edge pixels by a pen of penWidth in the pen colour at penAlpha
    // (colours are RGB TColor values; clNone draws no pen or no fill).
    void Rectangle(const TRect& r, TColor penColor, TColor brushColor, float penWidth = 1,
                   std::uint8_t penAlpha = 255, std::uint8_t brushAlpha = 255);

private:
    GpGraphics* graphics_ = nullptr;
};
