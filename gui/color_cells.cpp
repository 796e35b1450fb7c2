/*
 * Paints colours that carry an alpha value, as single cells, gradients and framed gradient bars,
 * and lets the user pick one. Colours are held with red in the lowest byte and alpha in the
 * highest; ColorARGB converts them for GDI+ and the colour dialog, ColorRGB for plain GDI.
 * DrawGradientBar combines the parts: checkerboard where something may show through, then the
 * gradient, then the frame.
 */
#include "gui/color_cells.h"

#include "model/predicate_gradient.h"
#include "platform/dx/alpha_bitmap.h"
#include "platform/dx/color_dialog.h"
#include "platform/dx/gp_paint_canvas.h"
#include "platform/vcl/controls.h"
#include "platform/vcl/forms.h"
#include "platform/win/gdi.h"
#include "platform/win/gdiplus.h"
#include "qd/drawing.h"

#include <memory>
#include <type_traits>
#include <vector>

namespace gui {

namespace {

// Alpha is the highest byte: 0x80112233 gives 0x80.
std::uint8_t alpha_of(std::uint32_t color) { return static_cast<std::uint8_t>(color >> 24); }

struct BrushEnd {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
};

// The checkerboard brush, made on first use and kept for the life of the
// program or of the library that carries it.
HBRUSH checkerboard_brush()
{
    static const std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushEnd> brush([] {
        // Rows of two bytes; the first six bits of the first byte are pixels.
        static const std::uint8_t bits[12] = {0xE3, 0, 0xE3, 0, 0xE3, 0, 0x1C, 0, 0x1C, 0, 0x1C, 0};
        HBITMAP pattern = CreateBitmap(6, 6, 1, 1, bits);
        HBRUSH made = CreatePatternBrush(pattern);
        // The brush keeps its own copy of the pattern, so the bitmap can be deleted at once.
        DeleteObject(pattern);
        return made;
    }());
    return brush.get();
}

// Paints the hatch over the rectangle's pixels at the opacity.
void draw_hatch(TCanvas* canvas, const TRect& rect, std::uint8_t opacity)
{
    HDC dc = canvas->Handle();
    TcxAlphaBitmap copy(rect.Width(), rect.Height());
    HDC copyDC = copy.Canvas()->Handle();
    // The copy starts from the pixels already on the canvas, so a hatch below full opacity blends
    // with them. The copy has its origin at 0,0, hence the different offsets in the two transfers.
    BitBlt(copyDC, 0, 0, rect.Width(), rect.Height(), dc, rect.Left, rect.Top, SRCCOPY);
    copy.DrawHatch(copy.ClientRect(), CheckerboardGrey, clWhite, 3, opacity, opacity);
    copyDC = copy.Canvas()->Handle();
    BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), copyDC, 0, 0, SRCCOPY);
}

// Fills a rectangle with a solid GDI+ brush of the point colour.
void fill_solid(GpGraphics* graphics, std::uint32_t color, float x, float y, float w, float h)
{
    GpSolidFill* brush = nullptr;
    // If no brush can be made, the rectangle stays unpainted and there is nothing to delete.
    if (GdipCreateSolidFill(ColorARGB(color), &brush) != Ok)
        return;
    GdipFillRectangle(graphics, brush, x, y, w, h);
    GdipDeleteBrush(brush);
}

} // namespace

COLORREF ColorRGB(std::uint32_t color)
{
    return color & 0xFFFFFF;
}

std::uint32_t ColorARGB(std::uint32_t c)
{
    // Swaps the red and blue bytes and keeps alpha and green: 0x80112233 becomes 0x80332211.
    // Applied twice it gives the start value back, so the same function serves both directions.
    return (c & 0xFF000000u) | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

void DrawColorCell(TCanvas* canvas, const TRect& rect, std::uint32_t color, bool checked)
{
    if (!canvas || rect.IsEmpty())
        return;
    COLORREF rgb = ColorRGB(color);
    std::uint8_t a = alpha_of(color);
    // With alpha 0 the colour itself cannot be seen, so the frame is derived from the
    // checkerboard's grey instead.
    TColor frame = static_cast<TColor>(shift_color(static_cast<TColor>(a != 0 ? rgb : CheckerboardGrey), -60));
    std::uint8_t frameOpacity = checked ? 255 : 127;
    // An unchecked cell is painted at half strength: alpha 200 becomes 100, and the frame gets 127
    // instead of 255.
    std::uint8_t fillOpacity = checked ? a : static_cast<std::uint8_t>(a / 2);
    // The hatch has to come before the fill, which is blended over it; an opaque colour needs
    // none.
    if (a != 255)
        draw_hatch(canvas, rect, frameOpacity);
    TdxGPPaintCanvas paint;
    paint.BeginPaint(canvas->Handle(), rect);
    // EndPaint must follow BeginPaint on both ways out, so a failure in drawing closes the
    // painting before it is passed on.
    try {
        paint.Rectangle(rect, frame, static_cast<TColor>(rgb), 1, frameOpacity, fillOpacity);
    } catch (...) {
        paint.EndPaint();
        throw;
    }
    paint.EndPaint();
}

void DrawGradient(TCanvas* canvas, const TRect& rect, const predicate::Gradient& gradient)
{
    if (!canvas || rect.Width() == 0 || rect.Height() == 0)
        return;
    const std::vector<predicate::Point>& points = gradient.Points;
    const std::size_t n = points.size();
    // Without points the stepped drawing would divide by zero. A continuous gradient goes on, with
    // a brush whose two end colours are fully transparent.
    if (n == 0 && gradient.Type != predicate::gtContinuous)
        return;
    GpGraphics* graphics = nullptr;
    if (GdipCreateFromHDC(canvas->Handle(), &graphics) != Ok)
        return;
    // One point is a plain fill for both kinds of gradient; it also keeps n - 1, the divisor of
    // the blend positions below, from being zero.
    if (n == 1) {
        fill_solid(graphics, points[0].Color, static_cast<float>(rect.Left), static_cast<float>(rect.Top),
                   static_cast<float>(rect.Width()), static_cast<float>(rect.Height()));
    } else if (gradient.Type != predicate::gtContinuous) {
        float width = static_cast<float>(rect.Right - rect.Left) / static_cast<float>(n);
        for (std::size_t i = 0; i < n; ++i) {
            float left = rect.Left + width * static_cast<float>(i);
            // The last band runs to the right edge, so rounding leaves no gap: a width of 100 with
            // three points gives two bands of about 33.33 and the rest.
            float w = i + 1 == n ? static_cast<float>(rect.Right) - left : width;
            fill_solid(graphics, points[i].Color, left, static_cast<float>(rect.Top), w,
                       static_cast<float>(rect.Height()));
        }
    } else {
        // The brush area is one pixel larger on each side. The tiled gradient starts over at the
        // edge of its area, and the margin keeps that seam out of the filled rectangle.
        GpRect area{static_cast<INT>(rect.Left - 1), static_cast<INT>(rect.Top - 1), rect.Width() + 2, rect.Height() + 2};
        GpLineGradient* brush = nullptr;
        if (GdipCreateLineBrushFromRectI(&area, 0, 0, LinearGradientModeHorizontal, WrapModeTile, &brush) == Ok) {
            if (n > 0) {
                std::vector<ARGB> colors;
                std::vector<REAL> positions;
                for (std::size_t i = 0; i < n; ++i) {
                    colors.push_back(ColorARGB(points[i].Color));
                    // Spreads the points evenly from 0 to 1, as a preset blend requires: three
                    // points lie at 0, 0.5 and 1.
                    positions.push_back(static_cast<REAL>(i) / static_cast<REAL>(n - 1));
                }
                GdipSetLinePresetBlend(brush, colors.data(), positions.data(), static_cast<INT>(n));
            }
            GdipSetLineGammaCorrection(brush, TRUE);
            GdipFillRectangleI(graphics, brush, rect.Left, rect.Top, rect.Width(),
                               rect.Height());
            GdipDeleteBrush(brush);
        }
    }
    GdipDeleteGraphics(graphics);
}

bool NeedsCheckerboard(const predicate::Gradient& gradient)
{
    // A gradient without points covers nothing, so the checkerboard has to show.
    if (gradient.Points.empty())
        return true;
    for (const predicate::Point& point : gradient.Points)
        if (alpha_of(point.Color) != 255)
            return true;
    return false;
}

void FillCheckerboard(TCanvas* canvas, const TRect& rect, TColor back, TColor fore)
{
    if (!canvas)
        return;
    HDC dc = canvas->Handle();
    // The brush is monochrome and takes its two colours from the device context's background and
    // text colours. Both are put back afterwards, so later drawing on the canvas is not affected.
    COLORREF oldBack = SetBkColor(dc, ColorToRGB(back));
    COLORREF oldText = SetTextColor(dc, ColorToRGB(fore));
    RECT r = rect;
    FillRect(dc, &r, checkerboard_brush());
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

void DrawGradientBar(TCanvas* canvas, const TRect& rect, const predicate::Gradient& gradient)
{
    if (!canvas)
        return;
    if (NeedsCheckerboard(gradient))
        FillCheckerboard(canvas, rect, clWhite, CheckerboardGrey);
    DrawGradient(canvas, rect, gradient);
    // The frame comes last, since the gradient fills the whole rectangle and would paint over it.
    draw_frame(canvas->Handle(), rect, GradientBarFrame);
}

bool PickColor(std::uint32_t& color, TStrings* customColors, TWinControl* parent)
{
    TdxColorDialog dialog(nullptr);
    dialog.Options().ColorPicker.DefaultVisible = true;
    if (customColors)
        dialog.CustomColors()->Assign(customColors);
    HWND owner = nullptr;
    if (parent) {
        TCustomForm* form = GetParentForm(parent);
        // The dialog belongs to the form around the parent, or to the parent itself when it is on
        // no form; without a parent it has no owner.
        owner = form ? form->Handle() : parent->Handle();
    }
    // A colour of 0 is fully transparent, so the dialog opens with an opaque mid grey instead. The
    // caller's value stays 0 if the dialog is cancelled.
    std::uint32_t start = color != 0 ? color : 0xFF808080u;
    dialog.SetColor(ColorARGB(start));
    // Cancelling leaves both the colour and the caller's custom colours untouched; they are
    // written back only after a confirmed choice.
    if (!dialog.Execute(owner))
        return false;
    // ARGB back to red, green, blue and alpha from the lowest byte.
    color = ColorARGB(dialog.Color());
    if (customColors)
        customColors->Assign(dialog.CustomColors());
    return true;
}

} // namespace gui
