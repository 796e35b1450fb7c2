// Device context state: selection, save/restore, origins, clipping.
#include "platform/win/device_context.h"

#include <QHash>


namespace win {

namespace {

// Keeps GDI-style drawing state on top of QPainter. During a window's paint, set_window_painter
// lends a painter that GetDC wraps in a DeviceContext; clear_window_painter must follow when the
// paint ends, so that contexts still held stop using it. A memory context instead opens its own
// painter on the bitmap selected into it. Drawing goes through begin(), which applies clip and
// origin to the painter anew each time, so the setters merely change the stored state. Pens,
// brushes and fonts are reference counted by the current state, by each saved level and by the
// handed-back slots.
struct WindowPaint {
    QPainter* painter = nullptr;
    QPoint origin;
    QRegion clip;
};

QHash<QWidget*, WindowPaint>& window_paints()
{
    static QHash<QWidget*, WindowPaint> paints;
    return paints;
}

// DCs made on a lent painter, which must not draw after the paint ends.
QMultiHash<QWidget*, DeviceContext*>& lent_dcs()
{
    // Several contexts may exist for one window at a time, hence the multi-hash. Those made
    // outside a paint are listed too.
    static QMultiHash<QWidget*, DeviceContext*> dcs;
    return dcs;
}

} // namespace

void set_window_painter(QWidget* window, QPainter* painter, QPoint client_origin, const QRegion& clip)
{
    // Replaces an earlier entry for the window. Contexts that already exist keep the painter they
    // were made with.
    window_paints()[window] = WindowPaint{painter, client_origin, clip};
}

void clear_window_painter(QWidget* window)
{
    window_paints().remove(window);
    // The contexts are detached but not deleted: they belong to whoever called GetDC, and leave
    // the list in their destructor.
    for (DeviceContext* dc : lent_dcs().values(window))
        dc->detach_painter();
}

void DeviceContext::detach_painter()
{
    // A memory context paints with its own painter, which does not end with a window's paint.
    if (!memory_)
        painter_ = nullptr;
}

static void init_defaults(DeviceContext::State& s)
{
    s.pen = GetStockObject(BLACK_PEN);
    s.brush = GetStockObject(WHITE_BRUSH);
    s.font = default_font();
}

// No bitmap is selected at first, so the visible region is empty and begin() returns null until
// select() brings one.
DeviceContext::DeviceContext() : memory_(true)
{
    init_defaults(state_);
}

DeviceContext::DeviceContext(QPainter* painter, QPoint origin, const QRegion& clip, QWidget* window)
    : painter_(painter), origin_(origin), lent_clip_(clip), window_(window)
{
    init_defaults(state_);
    if (window_)
        lent_dcs().insert(window_, this);
}

DeviceContext::~DeviceContext()
{
    // Without this, clear_window_painter would later call into a deleted context.
    if (window_)
        lent_dcs().remove(window_, this);
    // The painter has to end before the bitmap is released, because a QPainter must not outlive
    // the image it is active on.
    release_surface();
    if (bitmap_) {
        bitmap_->dc = nullptr;
        release(bitmap_);
    }
    // Each saved level took references of its own in save(), so each is dropped separately from
    // the current state.
    for (State& s : saved_) {
        drop(s.pen);
        drop(s.brush);
        drop(s.font);
    }
    drop(state_.pen);
    drop(state_.brush);
    drop(state_.font);
    for (HGDIOBJ object : handed_back_)
        drop(object);
}

void DeviceContext::adopt(HGDIOBJ object)
{
    retain(object);
}

void DeviceContext::drop(HGDIOBJ object)
{
    release(object);
}

// Puts the object into the slot of its kind and returns the one it replaces, or null when the
// selection is refused. Pens, brushes and fonts share the code after the switch; bitmaps and
// regions return from inside it.
HGDIOBJ DeviceContext::select(HGDIOBJ object)
{
    if (!object)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
    case GdiObject::Kind::Pen: slot = &state_.pen; break;
    case GdiObject::Kind::Brush: slot = &state_.brush; break;
    case GdiObject::Kind::Font: slot = &state_.font; break;
    case GdiObject::Kind::Bitmap: {
        if (!memory_)
            return nullptr;
        auto* b = static_cast<Bitmap*>(object);
        if (b->dc && b->dc != this)
            return nullptr; // a bitmap lives in one memory DC at a time
        // Ends painting on the old image. The next begin() opens a painter on the new one.
        release_surface();
        Bitmap* old = bitmap_;
        bitmap_ = b;
        b->selections++;
        b->dc = this;
        if (old) {
            old->dc = nullptr;
            release(old);
        }
        return old;
    }
    case GdiObject::Kind::Region:
        // A region is copied into the clip and no reference is kept, so the value returned is a
        // plain number in the form of a handle and not an object to select back.
        SelectClipRgn(this, object);
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SIMPLEREGION));
    }
    HGDIOBJ old = *slot;
    // Taken before the old object is dropped, so that selecting the object already in the slot
    // cannot release its last reference.
    adopt(object);
    if (old && old->doomed && old->selections == 1) {
        // The caller may put the old object back (old = select(x) ...
        // select(old)): a deleted one lives on as the last handed-back object
        // of its kind, until the next one of that kind takes its place.
        HGDIOBJ& kept = handed_back_[static_cast<int>(old->kind)];
        // The reference held by the state moves into the slot, so nothing is dropped for the old
        // object itself; what is dropped is the previous occupant of the slot.
        if (kept != old) {
            drop(kept);
            kept = old;
        }
    } else {
        drop(old);
    }
    *slot = object;
    return old;
}

int DeviceContext::save()
{
    // The stack entry and the current state will both name these objects, so each needs its own
    // reference.
    adopt(state_.pen);
    adopt(state_.brush);
    adopt(state_.font);
    saved_.push_back(state_);
    // The level returned counts from one and can be passed to restore().
    return static_cast<int>(saved_.size());
}

bool DeviceContext::restore(int level)
{
    int count = static_cast<int>(saved_.size());
    // A negative level counts back from the newest: with three saved levels, -1 becomes 3 and
    // undoes one save, -2 becomes 2 and undoes two. Zero and levels beyond the stack are refused
    // below with nothing changed.
    if (level < 0)
        level = count + level + 1;
    if (level < 1 || level > count)
        return false;
    // Each pass drops the current objects and takes over the references of the saved entry, so no
    // new ones are taken. The bitmap is not part of the state and stays selected.
    while (static_cast<int>(saved_.size()) >= level) {
        drop(state_.pen);
        drop(state_.brush);
        drop(state_.font);
        state_ = saved_.back();
        saved_.pop_back();
    }
    return true;
}

QPoint DeviceContext::to_device(QPoint p) const
{
    // With window origin (10, 20) and viewport origin (100, 100), the logical point (15, 25)
    // becomes (105, 105). There is no scaling, which is why a rectangle can simply be translated.
    return p - QPoint(state_.window_org.x, state_.window_org.y) + QPoint(state_.viewport_org.x, state_.viewport_org.y);
}

QRect DeviceContext::to_device(const QRect& r) const
{
    return r.translated(to_device(QPoint(0, 0)));
}

QPoint DeviceContext::to_logical(QPoint p) const
{
    // Mapping the zero point yields the whole shift, here subtracted again. With the origins (10,
    // 20) and (100, 100) the shift is (90, 80), and (105, 105) returns to (15, 25).
    return p - to_device(QPoint(0, 0));
}

// The result is in the context's device coordinates, which do not include origin_; begin() adds
// that for the painter.
QRegion DeviceContext::visible_region() const
{
    QRegion area;
    if (memory_) {
        if (!bitmap_)
            return {};
        area = QRegion(0, 0, bitmap_->image.width(), bitmap_->image.height());
    } else if (lent_clip_) {
        // The lent clip is in the painter's coordinates. With origin_ at (50, 30), a clip starting
        // at (50, 30) starts at (0, 0) here.
        area = lent_clip_->translated(-origin_);
    } else {
        area = QRegion(-100000, -100000, 200000, 200000);
    }
    if (state_.clip)
        area = area.intersected(*state_.clip);
    return area;
}

void DeviceContext::release_surface()
{
    if (own_painter_.isActive())
        own_painter_.end();
    // A lent painter stays set, as it belongs to the window's paint and not to this context.
    if (memory_)
        painter_ = nullptr;
}

// Prepares the painter for one drawing operation and returns it, or null when there is nothing to
// draw on; callers must test for that. All settings are applied again because a lent painter is
// shared, and earlier drawing may have changed them.
QPainter* DeviceContext::begin()
{
    if (memory_) {
        if (!bitmap_ || bitmap_->image.isNull())
            return nullptr;
        // Opened at the first drawing and kept open until release_surface(), so repeated drawing
        // on one bitmap does not start a new painter each time.
        if (!own_painter_.isActive()) {
            if (!own_painter_.begin(&bitmap_->image))
                return nullptr;
        }
        painter_ = &own_painter_;
    }
    if (!painter_ || !painter_->isActive())
        return nullptr;
    QPainter* p = painter_;
    p->setWorldMatrixEnabled(true);
    // The clip is interpreted through the current transform, so the old one must be cleared before
    // the clip is set in the painter's untransformed coordinates.
    p->resetTransform();
    p->setClipRegion(visible_region().translated(origin_));
    // With origin_ at (50, 30) and window origin (10, 0) the shift is (40, 30), so logical (10, 0)
    // is drawn at (50, 30).
    QPoint shift = origin_ + to_device(QPoint(0, 0));
    p->setTransform(QTransform::fromTranslate(shift.x(), shift.y()));
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setOpacity(1.0);
    return p;
}

const QFont& DeviceContext::qfont() const
{
    auto* f = as<Font>(state_.font, GdiObject::Kind::Font);
    // Falls back to the default font when the state's handle yields none, so callers get a usable
    // reference.
    if (!f)
        f = static_cast<Font*>(default_font());
    return f->qfont;
}

// Has to run after begin(), which chooses the painter and sets the mode back to SourceOver. Raster
// operations not listed are drawn as a plain copy.
void DeviceContext::composition_for_rop2()
{
    QPainter* p = painter_;
    if (!p)
        return;
    switch (state_.rop2) {
    case R2_XORPEN: p->setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case R2_NOTXORPEN: p->setCompositionMode(QPainter::RasterOp_NotSourceXorDestination); break;
    case R2_NOT: p->setCompositionMode(QPainter::RasterOp_NotDestination); break;
    default: p->setCompositionMode(QPainter::CompositionMode_SourceOver); break;
    }
}

static QImage colored_pattern(const Brush& b, COLORREF text, COLORREF back)
{
    // A coloured pattern keeps its own colours; text and background colour apply to monochrome
    // ones alone.
    if (!b.monochrome)
        return b.pattern.convertToFormat(QImage::Format_RGB32);
    QImage img = b.pattern.convertToFormat(QImage::Format_RGB32);
    QRgb fore = qcolor(text).rgb();
    QRgb bg = qcolor(back).rgb();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        // As in GDI, black pattern pixels take the text colour and white ones the background
        // colour. The split is at grey 128: 0 gives the text colour, 255 the background.
        for (int x = 0; x < img.width(); ++x)
            line[x] = qGray(line[x]) >= 128 ? bg : fore;
    }
    return img;
}

void DeviceContext::fill(const QRect& r, HBRUSH handle, const QPainterPath* shape)
{
    auto* b = as<Brush>(handle, GdiObject::Kind::Brush);
    if (!b || b->style == BS_NULL || r.isEmpty())
        return;
    QPainter* p = begin();
    if (!p)
        return;
    // Narrows the clip for this fill; the next begin() sets it anew.
    if (shape)
        p->setClipPath(*shape, Qt::IntersectClip);
    // The stock DC brush is recognised by its handle, since its colour lives in the context and
    // not in the brush.
    COLORREF color = handle == GetStockObject(DC_BRUSH) ? state_.dc_brush_color : b->color;
    switch (b->style) {
    case BS_SOLID:
        p->fillRect(r, qcolor(color));
        break;
    case BS_HATCHED: {
        // In opaque mode the gaps between the hatch lines get the background colour; otherwise
        // what lies beneath shows through.
        if (state_.bk_mode == OPAQUE)
            p->fillRect(r, qcolor(state_.bk_color));
        Qt::BrushStyle style = Qt::HorPattern;
        switch (b->hatch) {
        case HS_VERTICAL: style = Qt::VerPattern; break;
        case HS_FDIAGONAL: style = Qt::FDiagPattern; break;
        case HS_BDIAGONAL: style = Qt::BDiagPattern; break;
        case HS_CROSS: style = Qt::CrossPattern; break;
        case HS_DIAGCROSS: style = Qt::DiagCrossPattern; break;
        default: break;
        }
        QBrush brush(qcolor(color), style);
        p->setBrushOrigin(to_logical(QPoint(state_.brush_org.x, state_.brush_org.y)));
        p->fillRect(r, brush);
        break;
    }
    case BS_PATTERN: {
        if (b->pattern.isNull())
            break;
        QBrush brush(colored_pattern(*b, state_.text_color, state_.bk_color));
        // Tiles are aligned to the device origin, as GDI does.
        p->setBrushOrigin(to_logical(QPoint(state_.brush_org.x, state_.brush_org.y)));
        p->fillRect(r, brush);
        break;
    }
    default:
        break;
    }
}

} // namespace win

using namespace win;

HDC CreateCompatibleDC(HDC)
{
    return new DeviceContext;
}

BOOL DeleteDC(HDC dc)
{
    delete dc;
    return dc != nullptr;
}

HDC GetDC(HWND window)
{
    auto it = window_paints().find(window);
    if (window && it != window_paints().end())
        return new DeviceContext(it->painter, it->origin, it->clip, window);
    // Outside a paint the context carries state but no painter: begin() returns null and drawing
    // has no effect.
    auto* dc = new DeviceContext(nullptr, QPoint(), QRegion(), window);
    return dc;
}

HDC GetWindowDC(HWND window)
{
    // No separate frame area is modelled, so the origin is the same as for GetDC.
    return GetDC(window);
}

int ReleaseDC(HWND, HDC dc)
{
    delete dc;
    return dc ? 1 : 0;
}

HWND WindowFromDC(HDC dc)
{
    return dc ? dc->window() : nullptr;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    return dc ? dc->select(object) : nullptr;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type)
{
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state().pen;
    case OBJ_BRUSH: return dc->state().brush;
    case OBJ_FONT: return dc->state().font;
    case OBJ_BITMAP: return dc->bitmap();
    default: return nullptr;
    }
}

int SaveDC(HDC dc)
{
    return dc ? dc->save() : 0;
}

BOOL RestoreDC(HDC dc, int level)
{
    return dc && dc->restore(level);
}

int GetDeviceCaps(HDC dc, int index)
{
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES:
        // A context with a bitmap reports the bitmap's size; others, and a null handle, report a
        // fixed 1920 by 1080 screen.
        if (dc && dc->bitmap())
            return dc->bitmap()->image.width();
        return 1920;
    case VERTRES:
        if (dc && dc->bitmap())
            return dc->bitmap()->image.height();
        return 1080;
    default: return 0;
    }
}

// Defines a setter that stores the value unchecked and returns the previous one, or 0 for a null
// context.
#define DC_SETTER(Name, field, Type)             \
    Type Name(HDC dc, Type value)                \
    {                                            \
        if (!dc)                                 \
            return 0;                            \
        Type old = dc->state().field;            \
        dc->state().field = value;               \
        return old;                              \
    }

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    if (!dc)
        return 0;
    COLORREF old = dc->state().text_color;
    // Keeps the low 24 bits, the three colour channels: 0x02FF8000 is stored as 0x00FF8000.
    dc->state().text_color = color & 0xFFFFFF;
    return old;
}

COLORREF GetTextColor(HDC dc) { return dc ? dc->state().text_color : 0; }

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    if (!dc)
        return 0;
    COLORREF old = dc->state().bk_color;
    dc->state().bk_color = color & 0xFFFFFF;
    return old;
}

COLORREF GetBkColor(HDC dc) { return dc ? dc->state().bk_color : 0; }
DC_SETTER(SetBkMode, bk_mode, int)
int GetBkMode(HDC dc) { return dc ? dc->state().bk_mode : 0; }
DC_SETTER(SetROP2, rop2, int)
int GetROP2(HDC dc) { return dc ? dc->state().rop2 : 0; }
DC_SETTER(SetTextAlign, text_align, UINT)
UINT GetTextAlign(HDC dc) { return dc ? dc->state().text_align : 0; }
DC_SETTER(SetDCBrushColor, dc_brush_color, COLORREF)
DC_SETTER(SetDCPenColor, dc_pen_color, COLORREF)

#undef DC_SETTER

static BOOL set_point(POINT& target, int x, int y, POINT* previous)
{
    // The old value has to be handed out before it is overwritten.
    if (previous)
        *previous = target;
    target = POINT{x, y};
    return TRUE;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return dc && set_point(dc->state().brush_org, x, y, previous);
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return dc && set_point(dc->state().window_org, x, y, previous);
}

static BOOL get_point(const POINT& source, POINT* out)
{
    if (!out)
        return FALSE;
    *out = source;
    return TRUE;
}

BOOL GetWindowOrgEx(HDC dc, POINT* origin)
{
    return dc && get_point(dc->state().window_org, origin);
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous)
{
    if (!dc)
        return FALSE;
    POINT o = dc->state().window_org;
    // The step adds to the current origin: (10, 20) moved by (5, -5) becomes (15, 15), and
    // previous receives (10, 20).
    return set_point(dc->state().window_org, o.x + dx, o.y + dy, previous);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous)
{
    return dc && set_point(dc->state().viewport_org, x, y, previous);
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin)
{
    return dc && get_point(dc->state().viewport_org, origin);
}

// Judges what is really visible, including the bitmap's bounds or the lent clip, and not just the
// clip set by the caller.
static int clip_kind(HDC dc)
{
    QRegion r = dc->visible_region();
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

static QRegion current_clip(HDC dc)
{
    // Without a clip region of its own the DC may draw on its whole surface.
    if (dc->state().clip)
        return *dc->state().clip;
    return QRegion(-100000, -100000, 200000, 200000);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return ERROR;
    // Right and bottom are exclusive, so 10 to 30 is 20 wide. The rectangle is mapped now, and
    // later origin changes do not move the clip. An empty or reversed one leaves nothing visible.
    QRect r = right > left && bottom > top ? dc->to_device(QRect(left, top, right - left, bottom - top)) : QRect();
    dc->state().clip = current_clip(dc).intersected(QRegion(r));
    return clip_kind(dc);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom)
{
    if (!dc)
        return ERROR;
    // Here an empty or reversed rectangle removes nothing.
    QRect r = right > left && bottom > top ? dc->to_device(QRect(left, top, right - left, bottom - top)) : QRect();
    dc->state().clip = current_clip(dc).subtracted(QRegion(r));
    return clip_kind(dc);
}

int SelectClipRgn(HDC dc, HRGN region)
{
    return ExtSelectClipRgn(dc, region, RGN_COPY);
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode)
{
    if (!dc)
        return ERROR;
    auto* r = as<Region>(region, GdiObject::Kind::Region);
    if (!r) {
        // Without a region, only RGN_COPY has a meaning: it removes the clip, so the whole surface
        // may be drawn on again.
        if (mode != RGN_COPY)
            return ERROR;
        dc->state().clip.reset();
        return clip_kind(dc);
    }
    // The region is used in device coordinates as it stands; unlike the rectangles above, it is
    // not shifted by the origins.
    QRegion cur = current_clip(dc);
    switch (mode) {
    case RGN_AND: dc->state().clip = cur.intersected(r->region); break;
    case RGN_OR: dc->state().clip = cur.united(r->region); break;
    case RGN_XOR: dc->state().clip = cur.xored(r->region); break;
    case RGN_DIFF: dc->state().clip = cur.subtracted(r->region); break;
    default: dc->state().clip = r->region; break;
    }
    return clip_kind(dc);
}

int GetClipBox(HDC dc, RECT* rect)
{
    if (!dc || !rect)
        return ERROR;
    QRegion v = dc->visible_region();
    if (v.isEmpty()) {
        *rect = RECT{};
        return NULLREGION;
    }
    // Returned in logical coordinates. For a visible area 100 wide starting at 0 and a shift of
    // 90, left is -90 and right 10; the added one is needed because QRect::right() is the last
    // column inside.
    QRect b = v.boundingRect().translated(-dc->to_device(QPoint(0, 0)));
    *rect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return clip_kind(dc);
}

int GetClipRgn(HDC dc, HRGN region)
{
    auto* r = as<Region>(region, GdiObject::Kind::Region);
    if (!dc || !r)
        return -1;
    // Zero means that no clip was set, and the caller's region is left untouched; -1 is the error.
    // Limits from the bitmap or the lent painter are not reported here.
    if (!dc->state().clip)
        return 0;
    r->region = *dc->state().clip;
    return 1;
}

BOOL RectVisible(HDC dc, const RECT* rect)
{
    if (!dc || !rect || rect->right <= rect->left || rect->bottom <= rect->top)
        return FALSE;
    // One visible pixel is enough for TRUE; the rectangle need not lie wholly inside.
    QRect r = dc->to_device(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
    return dc->visible_region().intersects(r);
}

BOOL PtVisible(HDC dc, int x, int y)
{
    return dc && dc->visible_region().contains(dc->to_device(QPoint(x, y)));
}
