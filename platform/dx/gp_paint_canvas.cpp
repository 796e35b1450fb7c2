/*
 * Draws alpha-blended rectangles through a GDI+ graphics object that lives from BeginPaint to
 * EndPaint. Outside that span Rectangle does nothing.
 */
#include "platform/dx/gp_paint_canvas.h"

#include "platform/win/gdi.h"

#include <algorithm>
#include <cmath>

namespace {

// COLORREF holds red in its lowest byte and ARGB holds blue there, so the channels are reordered.
ARGB argb(TColor color, std::uint8_t alpha)
{
    COLORREF c = ColorToRGB(color);
    return static_cast<ARGB>(alpha) << 24 | static_cast<ARGB>(GetRValue(c)) << 16 |
           static_cast<ARGB>(GetGValue(c)) << 8 | GetBValue(c);
}

} // namespace

TdxGPPaintCanvas::~TdxGPPaintCanvas()
{
    EndPaint();
}

void TdxGPPaintCanvas::BeginPaint(HDC dc, const TRect&)
{
    // Frees a graphics object still open from an earlier BeginPaint before the pointer is
    // overwritten.
    EndPaint();
    GdipCreateFromHDC(dc, &graphics_);
}

void TdxGPPaintCanvas::EndPaint()
{
    if (graphics_)
        GdipDeleteGraphics(graphics_);
    graphics_ = nullptr;
}

void TdxGPPaintCanvas::Rectangle(const TRect& r, TColor penColor, TColor brushColor, float penWidth,
                                 std::uint8_t penAlpha, std::uint8_t brushAlpha)
{
    if (!graphics_ || r.IsEmpty())
        return;
    // Whole pixels, at least one: 2.4 becomes 2 and 0.3 becomes 1. Zero means no pen, and the fill
    // then covers the full rectangle.
    int pen = penColor == clNone ? 0 : std::max(1, static_cast<int>(std::lround(penWidth)));
    if (brushColor != clNone && brushAlpha != 0) {
        GpSolidFill* fill = nullptr;
        if (GdipCreateSolidFill(argb(brushColor, brushAlpha), &fill) == Ok) {
            GdipFillRectangleI(graphics_, fill, r.Left + pen, r.Top + pen, r.Width() - 2 * pen, r.Height() - 2 * pen);
            GdipDeleteBrush(fill);
        }
    }
    if (pen && penAlpha != 0) {
        GpPen* outline = nullptr;
        if (GdipCreatePen1(argb(penColor, penAlpha), static_cast<REAL>(pen), UnitPixel, &outline) == Ok) {
            // GDI+ draws the right and bottom edges at left + width and top + height, so one less
            // keeps a one-pixel outline on the last column and row.
            GdipDrawRectangleI(graphics_, outline, r.Left, r.Top, r.Width() - 1, r.Height() - 1);
            GdipDeletePen(outline);
        }
    }
}
