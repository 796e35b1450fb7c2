/*
 * Draws rectangles through QPainter behind the flat GDI+ calls. A caller makes a graphics object
 * on a device context and a brush or pen, hands both to a fill or outline call, and gives each
 * object back to its delete call. Both fill calls share one routine, which paints a solid colour
 * in one go and a gradient column by column. Bad arguments come back as a status, but a context
 * that yields no painter turns drawing into a successful no-op. One counter rises with each create
 * and falls with each delete.
 */
#include "platform/win/gdiplus.h"

#include "platform/win/device_context.h"

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <vector>

// Borrows the device context: deleting the graphics frees only this wrapper, so the context must
// stay alive as long as anything is drawn through it.
class GpGraphics {
public:
    HDC dc = nullptr;
};

class GpPen {
public:
    ARGB color = 0;
    REAL width = 1;
};

namespace {

int live_objects = 0;

// QColor takes alpha last, while ARGB keeps it in the top byte: 0x80FF0000 becomes (255, 0, 0,
// 128).
QColor qargb(ARGB c)
{
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
}

double to_linear(int channel) { return std::pow(channel / 255.0, 2.2); }
// The clamp comes before the root because a negative base would give NaN. A linear 0.5 comes back
// as 186, not 128.
int from_linear(double value) { return static_cast<int>(std::lround(std::pow(std::clamp(value, 0.0, 1.0), 1 / 2.2) * 255)); }

int channel(ARGB c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

// Works on one byte at a time. Halfway from 0 to 255 a channel becomes 128 without gamma and 186
// with it.
ARGB blend(ARGB a, ARGB b, double f, bool gamma)
{
    ARGB out = 0;
    for (int shift : {0, 8, 16, 24}) {
        int ca = channel(a, shift), cb = channel(b, shift);
        int v;
        // Alpha is coverage, not light, so it is mixed in its stored values even with gamma on.
        if (gamma && shift != 24)
            v = from_linear(to_linear(ca) + (to_linear(cb) - to_linear(ca)) * f);
        else
            v = static_cast<int>(std::lround(ca + (cb - ca) * f));
        out |= static_cast<ARGB>(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

// The brush's colour at fraction t of its rectangle.
ARGB gradient_at(const GpLineGradient& g, double t)
{
    // Brings t into 0..1 before the search: 1.25 becomes 1.0 when clamped and 0.25 when repeated,
    // and -0.25 repeated becomes 0.75.
    if (g.wrap == WrapModeClamp)
        t = std::clamp(t, 0.0, 1.0);
    else
        t -= std::floor(t);
    const std::vector<ARGB>& c = g.colors;
    const std::vector<REAL>& p = g.positions;
    if (c.size() == 1)
        return c.front();
    for (std::size_t i = 0; i + 1 < c.size(); ++i) {
        // The first segment ending at or after t wins, and the last one takes whatever remains.
        // With positions 0, 0.25, 1 and t = 0.4 the second segment is used, at f = 0.15 / 0.75 =
        // 0.2.
        if (t <= p[i + 1] || i + 2 == c.size()) {
            double span = p[i + 1] - p[i];
            // Equal neighbouring positions make a hard colour edge; the test keeps their zero span
            // out of the division.
            double f = span > 0 ? (t - p[i]) / span : 0.0;
            return blend(c[i], c[i + 1], std::clamp(f, 0.0, 1.0), g.gamma);
        }
    }
    return c.back();
}

// Sets the painter state the fills count on: source-over so that alpha blends with the pixels
// already there, and no antialiasing so that edges stay on whole pixels. Null means there is
// nothing to draw on, which callers treat as success.
QPainter* painter_of(GpGraphics* graphics)
{
    if (!graphics || !graphics->dc)
        return nullptr;
    QPainter* p = graphics->dc->begin();
    if (p) {
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        p->setRenderHint(QPainter::Antialiasing, false);
        p->setPen(Qt::NoPen);
    }
    return p;
}

GpStatus fill(GpGraphics* graphics, GpBrush* brush, const QRectF& r)
{
    if (!graphics || !brush)
        return InvalidParameter;
    // An empty rectangle is not an error, and it is dismissed before a painter is requested.
    if (r.width() <= 0 || r.height() <= 0)
        return Ok;
    QPainter* p = painter_of(graphics);
    if (!p)
        return Ok;
    if (auto* solid = dynamic_cast<GpSolidFill*>(brush)) {
        p->fillRect(r, qargb(solid->color));
        return Ok;
    }
    auto* line = dynamic_cast<GpLineGradient*>(brush);
    if (!line)
        return InvalidParameter;
    // The width divides in the column loop below, so a brush without one paints nothing.
    if (line->rect.Width <= 0)
        return Ok;
    // One colour per pixel column, sampled at the column's centre.
    QRect pixels = r.toRect();
    // QRect's right() is the last column inside the rectangle, hence the inclusive comparison.
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
        // For a brush at X = 10 with Width = 4, column 10 samples 0.125 and column 13 samples
        // 0.875.
        double t = (x + 0.5 - line->rect.X) / line->rect.Width;
        p->fillRect(QRect(x, pixels.top(), 1, pixels.height()), qargb(gradient_at(*line, t)));
    }
    return Ok;
}

} // namespace

namespace win {
int GdiplusLiveObjects() { return live_objects; }
} // namespace win

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics)
{
    if (!dc || !graphics)
        return InvalidParameter;
    *graphics = new GpGraphics{dc};
    ++live_objects;
    return Ok;
}

GpStatus GdipDeleteGraphics(GpGraphics* graphics)
{
    if (!graphics)
        return InvalidParameter;
    delete graphics;
    --live_objects;
    return Ok;
}

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    if (!brush)
        return InvalidParameter;
    auto* b = new GpSolidFill;
    b->color = color;
    *brush = b;
    ++live_objects;
    return Ok;
}

GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                      GpWrapMode wrap, GpLineGradient** brush)
{
    if (!rect || !brush)
        return InvalidParameter;
    // Sampling runs along x only, so the other directions are refused here instead of being drawn
    // wrongly.
    if (mode != LinearGradientModeHorizontal)
        return NotImplemented;
    auto* b = new GpLineGradient;
    b->rect = *rect;
    // Colours and positions must stay equally long, because gradient_at uses one index for both.
    b->colors = {color1, color2};
    b->positions = {0.0f, 1.0f};
    b->wrap = wrap;
    b->mode = mode;
    *brush = b;
    ++live_objects;
    return Ok;
}

GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions, INT count)
{
    if (!brush || !colors || !positions || count < 2)
        return InvalidParameter;
    // The two ends are compared exactly; keeping the positions between them ascending is up to the
    // caller, and the segment search depends on it.
    if (positions[0] != 0.0f || positions[count - 1] != 1.0f)
        return InvalidParameter;
    brush->colors.assign(colors, colors + count);
    brush->positions.assign(positions, positions + count);
    return Ok;
}

GpStatus GdipSetLineGammaCorrection(GpLineGradient* brush, BOOL use)
{
    if (!brush)
        return InvalidParameter;
    brush->gamma = use != 0;
    return Ok;
}

GpStatus GdipDeleteBrush(GpBrush* brush)
{
    if (!brush)
        return InvalidParameter;
    // The virtual destructor of GpBrush lets this one call free either kind of brush, including
    // the gradient's vectors.
    delete brush;
    --live_objects;
    return Ok;
}

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit, GpPen** pen)
{
    if (!pen || width <= 0)
        return InvalidParameter;
    *pen = new GpPen{color, width};
    ++live_objects;
    return Ok;
}

GpStatus GdipDeletePen(GpPen* pen)
{
    if (!pen)
        return InvalidParameter;
    delete pen;
    --live_objects;
    return Ok;
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height)
{
    return fill(graphics, brush, QRectF(x, y, width, height));
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height)
{
    return fill(graphics, brush, QRectF(x, y, width, height));
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height)
{
    if (!graphics || !pen)
        return InvalidParameter;
    // Zero is allowed, unlike in a fill: a 0 by 0 outline still covers one pixel.
    if (width < 0 || height < 0)
        return Ok;
    QPainter* p = painter_of(graphics);
    if (!p)
        return Ok;
    QColor c = qargb(pen->color);
    // A pen thinner than half a pixel would round to nothing, so one pixel is the least.
    int w = std::max(1, static_cast<int>(std::lround(pen->width)));
    // Top and bottom rows span the corners; the sides fill in between.
    p->fillRect(QRect(x, y, width + 1, w), c);
    // With width 4, height 3 and a pen of 1, the rows lie at y and y + 3 and the sides cover the 2
    // rows between. Leaving the corners out of the sides keeps a translucent pen from blending
    // twice there.
    if (height + 1 > w) {
        p->fillRect(QRect(x, y + height + 1 - w, width + 1, w), c);
        int inner = height + 1 - 2 * w;
        if (inner > 0) {
            p->fillRect(QRect(x, y + w, w, inner), c);
            if (width + 1 > w)
                p->fillRect(QRect(x + width + 1 - w, y + w, w, inner), c);
        }
    }
    return Ok;
}
