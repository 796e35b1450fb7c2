// GDI drawing: lines without their end pixel, shapes with exclusive right and
// bottom, fills, block transfers and DrawState.
#include "platform/win/device_context.h"
#include "platform/win/syscolors.h"

#include <QPolygon>
#include <cstdlib>
#include <vector>

using namespace win;

namespace {

// Reads pen->color unless the DC pen is selected, so callers check pen for null first.
COLORREF pen_color(HDC dc, const Pen* pen)
{
    return dc->state().pen == GetStockObject(DC_PEN) ? dc->state().dc_pen_color : pen->color;
}

// On/off run lengths of a one-pixel styled pen; empty for solid.
std::vector<int> dash_pattern(DWORD style)
{
    // Runs alternate between on and off and begin with on. Each list has an even length, so that
    // wrapping from the last entry to the first goes from a gap to a dash; draw_line relies on
    // this when it takes even entries as on.
    switch (style) {
    case PS_DOT:
    case PS_ALTERNATE: return {1, 1};
    case PS_DASH: return {6, 2};
    case PS_DASHDOT: return {6, 2, 1, 2};
    case PS_DASHDOTDOT: return {6, 2, 1, 2, 1, 2};
    default: return {};
    }
}

// The mode stays on the painter, so draw_line sets SourceOver again on each way out after this
// call. R2_BLACK and R2_WHITE need no mode here: mix_color swaps the colour and it is painted
// normally.
void set_mix(QPainter* p, int rop2)
{
    switch (rop2) {
    case R2_XORPEN: p->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case R2_NOTXORPEN: p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case R2_NOT: p->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    default: p->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
}

QColor mix_color(int rop2, COLORREF c)
{
    switch (rop2) {
    case R2_BLACK: return Qt::black;
    case R2_WHITE: return Qt::white;
    default: return qcolor(c);
    }
}

// Draws the line from a to b with the selected pen, leaving out b.
void draw_line(HDC dc, QPoint a, QPoint b)
{
    Pen* pen = dc->pen();
    // With a equal to b the sole pixel would be the end point, which is left out, so nothing is
    // drawn.
    if (!pen || pen->style == PS_NULL || a == b)
        return;
    QPainter* p = dc->begin();
    if (!p)
        return;
    int rop = dc->state().rop2;
    QColor color = mix_color(rop, pen_color(dc, pen));
    set_mix(p, rop);
    if (pen->width > 1) {
        QPen qp(color, pen->width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        p->setPen(qp);
        // For Qt, pixel (3, 5) has its centre at (3.5, 5.5), so the halves keep a wide line
        // centred on its pixels. FlatCap stops it at the two end centres instead of running half a
        // width past them.
        p->drawLine(QLineF(a.x() + 0.5, a.y() + 0.5, b.x() + 0.5, b.y() + 0.5));
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    std::vector<int> pattern = dash_pattern(pen->style);
    // Gaps take the background colour in plain copy mode alone; in the other mix modes they stay
    // untouched.
    bool opaque_gaps = !pattern.empty() && dc->state().bk_mode == OPAQUE && rop == R2_COPYPEN;
    if (pattern.empty() && (a.x() == b.x() || a.y() == b.y())) {
        // Straight solid lines are one fill.
        int x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
        int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
        // The end point lies at either side, depending on direction. From x 2 to 6 this fills 2 to
        // 5; from 6 to 2 it starts at x0 + 1 and fills 3 to 6. Both are 4 wide and leave out b.
        QRect r = a.y() == b.y() ? QRect(b.x() > a.x() ? x0 : x0 + 1, a.y(), x1 - x0, 1)
                                 : QRect(a.x(), b.y() > a.y() ? y0 : y0 + 1, 1, y1 - y0);
        p->fillRect(r, color);
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return;
    }
    // Bresenham, end point excluded.
    int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
    int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
    // dy is held negative, so err weighs steps in x against steps in y in one sum. From (0, 0) to
    // (3, 1), dx is 3, dy is -1 and err starts at 2; the loop plots (0, 0), (1, 0) and (2, 1),
    // then arrives at (3, 1) and stops before plotting it.
    int err = dx + dy;
    int x = a.x(), y = a.y();
    std::size_t seg = 0;
    int left = pattern.empty() ? 0 : pattern[0];
    QColor gap = qcolor(dc->state().bk_color);
    while (!(x == b.x() && y == b.y())) {
        bool on = pattern.empty() || seg % 2 == 0;
        if (on)
            p->fillRect(QRect(x, y, 1, 1), color);
        else if (opaque_gaps)
            p->fillRect(QRect(x, y, 1, 1), gap);
        // left counts the pixels still to go in the current run; with {6, 2} the line is on for
        // six and off for two. The count starts afresh with each call, so every side of a polygon
        // begins with a dash.
        if (!pattern.empty() && --left == 0) {
            seg = (seg + 1) % pattern.size();
            left = pattern[seg];
        }
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// The pen and brush of a shape as Qt objects.
void setup_shape(HDC dc, QPainter* p)
{
    // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling, and stands for pens up to
    // width 1.
    Pen* pen = dc->pen();
    if (!pen || pen->style == PS_NULL)
        p->setPen(Qt::NoPen);
    else
        p->setPen(QPen(qcolor(pen_color(dc, pen)), pen->width > 1 ? pen->width : 0));
    // Brushes that are not solid give no fill here. Polygon asks brush_is_plain first and sends
    // hatched and pattern brushes through DeviceContext::fill.
    Brush* br = dc->brush();
    if (!br || br->style != BS_SOLID)
        p->setBrush(Qt::NoBrush);
    else
        p->setBrush(qcolor(dc->state().brush == GetStockObject(DC_BRUSH) ? dc->state().dc_brush_color : br->color));
}

// No brush and BS_NULL count as plain, because setup_shape already handles them by filling
// nothing.
bool brush_is_plain(HDC dc)
{
    Brush* br = dc->brush();
    return !br || br->style == BS_SOLID || br->style == BS_NULL;
}

QRect qrect(const RECT& r)
{
    // Built from width and height because QRect counts its right and bottom as inside. A RECT from
    // 2 to 6 becomes x 2, width 4, which covers pixels 2 to 5.
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The image behind a source DC as colours for the destination DC (a
// one-colour source takes the destination's text and background colours).
QImage source_image(HDC dest, HDC source, QRect device_rect)
{
    // Without a bitmap the result is a null image, which StretchBlt reports as FALSE.
    Bitmap* bm = source->bitmap();
    if (!bm)
        return {};
    // The painter on the bitmap has to end before the image is read, so that drawing done so far
    // is in it.
    source->release_surface();
    QImage part = bm->image.copy(device_rect);
    if (bm->monochrome) {
        // Gives four bytes per pixel, which the QRgb pointer below depends on.
        part = part.convertToFormat(QImage::Format_RGB32);
        QRgb fore = qcolor(dest->state().text_color).rgb();
        QRgb back = qcolor(dest->state().bk_color).rgb();
        for (int y = 0; y < part.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
            // Light pixels take the destination's background colour and dark ones its text colour.
            // The threshold is 128, so pure white and black always fall on their own side.
            for (int x = 0; x < part.width(); ++x)
                line[x] = qGray(line[x]) >= 128 ? back : fore;
        }
    }
    return part;
}

// SourceOver would blend a source that has alpha; Source, the default here, replaces the
// destination pixels, alpha included.
void set_rop3(QPainter* p, DWORD rop)
{
    switch (rop) {
    case SRCAND: p->setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SRCPAINT: p->setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SRCINVERT: p->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    default: p->setCompositionMode(QPainter::CompositionMode_Source); break;
    }
}

// The shape of a picture for DrawState: every pixel that is not white and
// not transparent, painted in one colour.
QImage shape_of(const QImage& image, QColor color)
{
    QImage out(image.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    // One known layout lets the loop read alpha and colour from any kind of picture. Alpha below
    // 128 counts as transparent, and pure white alone is left out: 0xFFFEFEFE is still painted.
    QImage src = image.convertToFormat(QImage::Format_ARGB32);
    QRgb c = color.rgba();
    for (int y = 0; y < src.height(); ++y) {
        auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x)
            if (qAlpha(in[x]) >= 128 && (in[x] & 0xFFFFFF) != 0xFFFFFF)
                o[x] = c;
    }
    return out;
}

} // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous)
{
    if (!dc)
        return FALSE;
    // Handed out before the new position overwrites it.
    if (previous)
        *previous = dc->state().position;
    dc->state().position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y)
{
    if (!dc)
        return FALSE;
    // The position moves to (x, y) even when no line could be drawn, for instance with a null pen
    // or a DC that only measures, so a chain of LineTo calls keeps its course.
    POINT from = dc->state().position;
    draw_line(dc, QPoint(from.x, from.y), QPoint(x, y));
    dc->state().position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position)
{
    if (!dc || !position)
        return FALSE;
    *position = dc->state().position;
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count)
{
    if (!dc || !points || count < 2)
        return FALSE;
    // Each segment leaves out its end, which the next one draws as its start. With a thin pen a
    // joint is thus drawn once, which matters in the XOR modes, and the last point of the whole
    // line stays blank.
    for (int i = 1; i < count; ++i)
        draw_line(dc, QPoint(points[i - 1].x, points[i - 1].y), QPoint(points[i].x, points[i].y));
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return FALSE;
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    Pen* pen = dc->pen();
    bool framed = pen && pen->style != PS_NULL;
    // For corners (0, 0) and (10, 8) and a pen of width 1, the brush gets x 1, y 1, 8 wide and 6
    // high. With no pen it gets 9 by 7 from (0, 0).
    int w = framed ? pen->width : 0;
    // The brush fills inside the frame; without a pen the shape is one pixel
    // smaller at the right and bottom.
    QRect inner = framed ? QRect(left + w, top + w, right - left - 2 * w, bottom - top - 2 * w)
                         : QRect(left, top, right - left - 1, bottom - top - 1);
    // A pen as thick as half the rectangle leaves no inside, and the fill is skipped.
    if (inner.width() > 0 && inner.height() > 0)
        dc->fill(inner, dc->state().brush);
    if (!framed)
        return TRUE;
    if (w == 1) {
        // Four lines run head to tail around the last pixels inside, right - 1 and bottom - 1.
        // Each leaves out its end, so each corner is painted once. Going through draw_line brings
        // dash styles and mix modes along.
        draw_line(dc, QPoint(left, top), QPoint(right - 1, top));
        draw_line(dc, QPoint(right - 1, top), QPoint(right - 1, bottom - 1));
        draw_line(dc, QPoint(right - 1, bottom - 1), QPoint(left, bottom - 1));
        draw_line(dc, QPoint(left, bottom - 1), QPoint(left, top));
        return TRUE;
    }
    if (QPainter* p = dc->begin()) {
        QColor c = qcolor(pen_color(dc, pen));
        // Wide frames lie wholly inside the rectangle as four bars. They overlap at the corners,
        // which does not show since they share one colour.
        p->fillRect(QRect(left, top, right - left, w), c);
        p->fillRect(QRect(left, bottom - w, right - left, w), c);
        p->fillRect(QRect(left, top, w, bottom - top), c);
        p->fillRect(QRect(right - w, top, w, bottom - top), c);
    }
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height)
{
    QPainter* p = dc ? dc->begin() : nullptr;
    // A DC with nothing to draw on counts as success; a null dc gives FALSE.
    if (!p)
        return dc != nullptr;
    setup_shape(dc, p);
    // Qt strokes the outline of a QRect one pixel past its width, hence the - 1: from 0 to 10 the
    // QRect is 9 wide and the outline covers pixels 0 to 9. GDI gives the full size of the corner
    // ellipse and Qt wants radii, so width and height are halved.
    p->drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), width / 2.0, height / 2.0);
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom)
{
    QPainter* p = dc ? dc->begin() : nullptr;
    if (!p)
        return dc != nullptr;
    setup_shape(dc, p);
    p->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count)
{
    if (!dc || !points || count < 2)
        return FALSE;
    QPainter* p = dc->begin();
    if (!p)
        return TRUE;
    QPolygon poly;
    for (int i = 0; i < count; ++i)
        poly << QPoint(points[i].x, points[i].y);
    if (brush_is_plain(dc)) {
        setup_shape(dc, p);
        // setup_shape is called for its brush. The outline is drawn afterwards with draw_line,
        // which knows dash styles, mix modes and the end pixel rule.
        p->setPen(Qt::NoPen);
        // Qt fills pixel centres inside the outline, which leaves the right
        // and bottom edge out as GDI does.
        p->translate(0.5, 0.5);
        p->drawPolygon(poly, Qt::OddEvenFill);
        // Takes the shift back at once, so that it does not carry over to later drawing on this
        // painter.
        p->translate(-0.5, -0.5);
    } else {
        // Hatched and pattern brushes fill the same pixels through a clip of
        // the outline, with the DC's background mode as Rectangle uses it.
        QPainterPath shape;
        shape.setFillRule(Qt::OddEvenFill);
        shape.addPolygon(QPolygonF(poly).translated(0.5, 0.5));
        // The bounding rectangle limits how far the brush is laid out; the shape decides which of
        // those pixels are painted.
        dc->fill(poly.boundingRect(), dc->state().brush, &shape);
    }
    for (int i = 0; i < count; ++i) {
        // The remainder closes the outline: with three points the last round joins points[2] to
        // points[0]. As every point starts one line, the ends left out are covered too.
        POINT a = points[i], b = points[(i + 1) % count];
        draw_line(dc, QPoint(a.x, a.y), QPoint(b.x, b.y));
    }
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!dc || !rect)
        return 0;
    // Uses the brush passed in, not the one selected in the DC.
    dc->fill(qrect(*rect), brush);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top)
        return 0;
    const RECT& r = *rect;
    // Four one-pixel fills rather than pen lines, so that any brush that fill can lay out works
    // for a frame.
    dc->fill(QRect(r.left, r.top, r.right - r.left, 1), brush);
    dc->fill(QRect(r.left, r.bottom - 1, r.right - r.left, 1), brush);
    dc->fill(QRect(r.left, r.top, 1, r.bottom - r.top), brush);
    dc->fill(QRect(r.right - 1, r.top, 1, r.bottom - r.top), brush);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect)
{
    QPainter* p = dc && rect ? dc->begin() : nullptr;
    if (!p)
        return dc && rect;
    // The mode looks at the destination alone, so the black below has no influence. Inverting
    // twice brings back the old colours.
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->fillRect(qrect(*rect), Qt::black);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    QPainter* p = dc && rect ? dc->begin() : nullptr;
    if (!p)
        return dc && rect;
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const RECT& r = *rect;
    auto dot = [&](int x, int y) {
        // Dots follow the sum of the coordinates, not the distance from the corner: (3, 3) gets
        // one, (2, 3) does not. A repeated call therefore hits the same pixels.
        if (((x + y) & 1) == 0)
            p->fillRect(QRect(x, y, 1, 1), Qt::white);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a rectangle one row high, top and bottom are the same row, and a second XOR would
        // wipe out the dots just drawn. The test on right - 1 below guards a one-column rectangle
        // in the same way.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // Leaves out the first and last row, whose corners the loop above has already inverted.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL DrawEdge(HDC dc, RECT* rect, UINT edge, UINT flags)
{
    if (!dc || !rect)
        return FALSE;
    // Paints one band a pixel wide, light at the top and left and dark at the bottom and right. r
    // refers to the caller's rectangle.
    auto band = [&](int light, int dark) {
        QPainter* p = dc->begin();
        RECT& r = *rect;
        if (p && r.right > r.left && r.bottom > r.top) {
            QColor lt = qcolor(GetSysColor(light)), dk = qcolor(GetSysColor(dark));
            // The light sides stop one pixel short, which leaves the top right and bottom left
            // corners to the dark sides.
            if (flags & BF_TOP) p->fillRect(QRect(r.left, r.top, r.right - r.left - 1, 1), lt);
            if (flags & BF_LEFT) p->fillRect(QRect(r.left, r.top, 1, r.bottom - r.top - 1), lt);
            if (flags & BF_BOTTOM) p->fillRect(QRect(r.left, r.bottom - 1, r.right - r.left, 1), dk);
            if (flags & BF_RIGHT) p->fillRect(QRect(r.right - 1, r.top, 1, r.bottom - r.top), dk);
        }
        // Makes the next band lie inside this one. It runs even when nothing was painted and
        // whatever sides flags names, so the caller gets the same inner rectangle from a DC that
        // only measures.
        InflateRect(&r, -1, -1);
    };
    // Outer before inner, since each band shrinks the rectangle. If raised and sunken bits are
    // both set, raised wins.
    if (edge & BDR_RAISEDOUTER)
        band(COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER)
        band(COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER)
        band(COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER)
        band(COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop)
{
    if (!dc)
        return FALSE;
    QRect r(x, y, width, height);
    // Width and height may be negative; this turns the rectangle the right way round before
    // filling.
    r = r.normalized();
    switch (rop) {
    case PATCOPY: dc->fill(r, dc->state().brush); return TRUE;
    case BLACKNESS:
    case WHITENESS:
        if (QPainter* p = dc->begin())
            p->fillRect(r, rop == BLACKNESS ? Qt::black : Qt::white);
        return TRUE;
    case DSTINVERT: {
        // QRect's right is the last pixel inside, a RECT's right is one past it: x 2 with width 4
        // has right() 5 and needs 6 here.
        RECT rr{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        return InvertRect(dc, &rr);
    }
    default:
        if (QPainter* p = dc->begin()) {
            Brush* b = dc->brush();
            // Without a brush the source is black, and XOR with 0 leaves the colours as they are.
            p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p->fillRect(r, qcolor(b ? b->color : 0));
            p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        return TRUE;
    }
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color)
{
    QPainter* p = dc ? dc->begin() : nullptr;
    if (p)
        p->fillRect(QRect(x, y, 1, 1), qcolor(color));
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y)
{
    // 0xFFFFFFFF cannot be mistaken for a pixel, as colours use the low 24 bits.
    if (!dc || !dc->bitmap())
        return 0xFFFFFFFF;
    // The image is indexed in device coordinates, so the logical point is mapped first and then
    // checked against the bitmap's bounds.
    QPoint d = dc->to_device(QPoint(x, y));
    const QImage& img = dc->bitmap()->image;
    if (!img.valid(d))
        return 0xFFFFFFFF;
    // Ends the painter before reading; img is a reference and so shows the finished drawing.
    dc->release_surface();
    return colorref(img.pixel(d));
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int swidth,
                int sheight, DWORD rop)
{
    if (!dest)
        return FALSE;
    if (!source || rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT)
        return PatBlt(dest, x, y, width, height, rop);
    // The source rectangle is mapped by the source DC's own origins. The target needs no such
    // step, because begin() sets the painter up for logical coordinates.
    QRect from = source->to_device(QRect(sx, sy, swidth, sheight));
    // Copied before dest->begin(), and the order matters: source and dest can be the same DC,
    // where releasing the surface would end a painter fetched earlier. The copy also keeps
    // overlapping areas intact when a picture is moved within one bitmap.
    QImage part = source_image(dest, source, from);
    if (part.isNull())
        return FALSE;
    QPainter* p = dest->begin();
    if (!p)
        return TRUE;
    set_rop3(p, rop);
    // When sizes differ, pixels are repeated or dropped instead of blended, so no new colours
    // arise.
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(QRect(x, y, width, height), part);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop)
{
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL DrawStateW(HDC dc, HBRUSH brush, DRAWSTATEPROC callback, LPARAM data, WPARAM wdata, int x, int y, int cx,
                int cy, UINT flags)
{
    if (!dc)
        return FALSE;
    UINT type = flags & 0x000F;
    if (type == DST_BITMAP) {
        auto* bm = as<Bitmap>(reinterpret_cast<HGDIOBJ>(data), GdiObject::Kind::Bitmap);
        if (!bm)
            return FALSE;
        // The bitmap may be selected in some DC whose painter is still open; that has to end
        // before the image is read.
        if (bm->dc)
            bm->dc->release_surface();
        QImage img = bm->image;
        if (cx <= 0) cx = img.width();
        if (cy <= 0) cy = img.height();
        // cx and cy cut or pad the picture, they do not scale it: a 16 pixel wide bitmap with cx
        // 10 shows its left 10 columns. Zero or less stands for the bitmap's own size.
        img = img.copy(0, 0, cx, cy);
        QPainter* p = dc->begin();
        if (!p)
            return TRUE;
        if (flags & DSS_DISABLED) {
            // The highlight goes first, one pixel to the right and down; the shadow shape then
            // covers most of it and leaves a light rim that looks engraved.
            p->drawImage(QPoint(x + 1, y + 1), shape_of(img, qcolor(GetSysColor(COLOR_BTNHIGHLIGHT))));
            p->drawImage(QPoint(x, y), shape_of(img, qcolor(GetSysColor(COLOR_BTNSHADOW))));
        } else if (flags & DSS_MONO) {
            auto* b = as<Brush>(brush, GdiObject::Kind::Brush);
            p->drawImage(QPoint(x, y), shape_of(img, qcolor(b ? b->color : 0)));
        } else {
            p->drawImage(QPoint(x, y), img);
        }
        return TRUE;
    }
    if (type == DST_TEXT || type == DST_PREFIXTEXT) {
        auto text = reinterpret_cast<LPCWSTR>(data);
        // A length of 0 becomes -1, which makes DrawTextW read up to the closing zero.
        int count = wdata ? static_cast<int>(wdata) : -1;
        UINT fmt = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | (type == DST_TEXT ? DT_NOPREFIX : 0);
        // 10000 stands for no limit. Text is set from the top left in a single line without
        // clipping, so the far sides do not move it.
        RECT r{x, y, x + (cx > 0 ? cx : 10000), y + (cy > 0 ? cy : 10000)};
        // The disabled look draws the text twice, and an opaque background in the second pass
        // would wipe out the highlight of the first. Mode and colour are put back at the end.
        int mode = SetBkMode(dc, TRANSPARENT);
        COLORREF old = GetTextColor(dc);
        if (flags & DSS_DISABLED) {
            RECT shifted = r;
            OffsetRect(&shifted, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextW(dc, text, count, &shifted, fmt);
            SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
        } else if (flags & DSS_MONO) {
            auto* b = as<Brush>(brush, GdiObject::Kind::Brush);
            SetTextColor(dc, b ? b->color : 0);
        }
        DrawTextW(dc, text, count, &r, fmt);
        SetTextColor(dc, old);
        SetBkMode(dc, mode);
        return TRUE;
    }
    // Types other than bitmap and text are left to the callback, and its result becomes the result
    // of the call.
    if (callback)
        return callback(dc, data, wdata, cx, cy);
    return FALSE;
}

// Rectangles ------------------------------------------------------------------

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* rect)
{
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL IsRectEmpty(const RECT* rect)
{
    // A null pointer counts as empty, and so does a rectangle whose sides have crossed.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL InflateRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    // Negative amounts shrink: 0 to 10 by -2 becomes 2 to 8. Nothing stops the sides from
    // crossing: 0 to 3 by -2 becomes 2 to 1, which IsRectEmpty reports as empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(RECT* rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    // Worked out in a local first, so result may be the same rectangle as a or b. Rectangles that
    // merely touch, 0 to 5 and 5 to 9, give 5 to 5 and count as no overlap.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        *result = RECT{};
        return FALSE;
    }
    *result = r;
    return TRUE;
}

BOOL UnionRect(RECT* result, const RECT* a, const RECT* b)
{
    if (!result || !a || !b)
        return FALSE;
    // An empty rectangle adds nothing; otherwise one of all zeros would stretch the union to the
    // origin. If both are empty, b is copied and the result is FALSE.
    if (IsRectEmpty(a)) {
        *result = *b;
    } else if (IsRectEmpty(b)) {
        *result = *a;
    } else {
        *result = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                       std::max(a->bottom, b->bottom)};
    }
    return !IsRectEmpty(result);
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // Leaving out right and bottom gives a point on the shared edge of two neighbours to just one
    // of them.
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // Compares the sides as numbers, so two empty rectangles with different sides are not equal.
    // Two null pointers are not equal either.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL CopyRect(RECT* dest, const RECT* source)
{
    if (!dest || !source)
        return FALSE;
    *dest = *source;
    return TRUE;
}
