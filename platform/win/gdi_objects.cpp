// GDI objects: pens, brushes, fonts, bitmaps, regions and the stock set.
#include "platform/win/gdi_objects.h"
#include "platform/win/device_context.h"
#include "platform/win/syscolors.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <array>
#include <cstring>
#include <memory>
#include <string>

namespace win {

// Creates, hands out and frees the objects behind GDI handles, and keeps the system colours and
// metrics. The Create functions allocate an object that the caller gives back through
// DeleteObject, while shared objects carry a stock flag that makes DeleteObject refuse them.
// Selections are counted by retain and release, so an object deleted while selected lives until
// its last release. Fonts pass from LOGFONT to Qt through font_from_logfont, which first has
// Tahoma registered. System colours sit in two parallel arrays, values and brushes, which have to
// change together.
void ensure_fonts()
{
    static bool done = false;
    // Qt's font database needs the application object. Until that exists the call returns with
    // done still false, so that a later call can do the registration.
    if (done || !QGuiApplication::instance())
        return;
    // Set before the search, so a machine without either file is not searched again for every
    // font.
    done = true;
    // Only the regular face: the bold file of this package draws thin, so Qt
    // synthesises bold from the regular one.
    for (const char* path : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/fonts/truetype/wine/tahoma.ttf"}) {
        if (QFile::exists(QString::fromLatin1(path))) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(path));
            // The paths are alternatives: the first one that exists is registered and the other is
            // skipped.
            break;
        }
    }
}

QFont font_from_logfont(const LOGFONTW& lf)
{
    ensure_fonts();
    // A face name that fills all LF_FACESIZE characters has no terminator, so the length is
    // bounded by the array.
    std::wstring face(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
    QFont font(face.empty() ? QStringLiteral("Tahoma") : QString::fromStdWString(face));
    font.setStyleStrategy(QFont::PreferDefault);
    font.setHintingPreference(QFont::PreferFullHinting);
    // The sign selects the meaning: -11 asks for a character size of 11 pixels, +11 for a whole
    // cell of 11 pixels, and 0 takes the default size.
    if (lf.lfHeight < 0) {
        font.setPixelSize(-lf.lfHeight);
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height (ascent + descent).
        font.setPixelSize(lf.lfHeight);
        QFontMetrics m(font);
        int cell = m.ascent() + m.descent();
        if (cell > 0) {
            // Scales the trial size by wanted over measured cell height. With lfHeight 16 and a
            // measured cell of 19, 16 * 16 / 19 gives 13 pixels. The lower bound of 1 is there
            // because Qt takes only positive pixel sizes.
            int px = std::max(1, static_cast<int>(lf.lfHeight * static_cast<long>(lf.lfHeight) / cell));
            font.setPixelSize(px);
        }
    } else {
        font.setPixelSize(11);
    }
    font.setBold(lf.lfWeight >= 600);
    // Replaces the plain or bold choice above for in-between weights: 600 is first made bold, then
    // set to exactly 600. A weight of 0 skips this and stays normal.
    if (lf.lfWeight != FW_NORMAL && lf.lfWeight != FW_BOLD && lf.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    // With kerning an advance would depend on the neighbouring character, while the text code also
    // places characters one by one and adds up single advances.
    font.setKerning(false);
    return font;
}

namespace {

// Sets the flag that DeleteObject and release check before freeing, and returns the same typed
// pointer so that it can wrap a creation.
template <class T>
T* make_stock(T* object)
{
    object->stock = true;
    return object;
}

// The stock set lives as long as the program, or the library that carries
// it: its end frees the objects, which DeleteObject never does.
struct Stock {
    // Indexed directly by the stock constants, so it has to be large enough for the highest one
    // used below. Slots that are not filled stay null, and GetStockObject passes that null on.
    std::array<HGDIOBJ, 20> objects{};
    ~Stock()
    {
        // Deletes through the base type, which works because GdiObject has a virtual destructor.
        // Empty slots are null, and delete ignores them.
        for (HGDIOBJ object : objects)
            delete object;
    }
    Stock()
    {
        auto brush = [](UINT style, COLORREF c) {
            auto* b = new Brush;
            b->style = style;
            b->color = c;
            return make_stock(b);
        };
        auto pen = [](DWORD style, COLORREF c) {
            auto* p = new Pen;
            p->style = style;
            p->color = c;
            return make_stock(p);
        };
        objects[WHITE_BRUSH] = brush(BS_SOLID, 0xFFFFFF);
        objects[LTGRAY_BRUSH] = brush(BS_SOLID, 0xC0C0C0);
        objects[GRAY_BRUSH] = brush(BS_SOLID, 0x808080);
        objects[DKGRAY_BRUSH] = brush(BS_SOLID, 0x404040);
        objects[BLACK_BRUSH] = brush(BS_SOLID, 0);
        objects[NULL_BRUSH] = brush(BS_NULL, 0);
        objects[WHITE_PEN] = pen(PS_SOLID, 0xFFFFFF);
        objects[BLACK_PEN] = pen(PS_SOLID, 0);
        objects[NULL_PEN] = pen(PS_NULL, 0);
        objects[DC_BRUSH] = brush(BS_SOLID, 0xFFFFFF);
        objects[DC_PEN] = pen(PS_SOLID, 0);
    }
};

// Built at the first call rather than at load time, so it does not depend on the order in which
// other statics are initialised.
Stock& stock()
{
    static Stock s;
    return s;
}

} // namespace

HFONT default_font()
{
    // A stock object like the others: freed when the program or the library ends.
    static const std::unique_ptr<Font> font = [] {
        auto f = std::make_unique<Font>();
        f->stock = true;
        f->logfont.lfHeight = -11;
        wcscpy(f->logfont.lfFaceName, L"Tahoma");
        return f;
    }();
    // A QFont sized in points reports a pixel size of -1, which leads to the conversion here. The
    // converted font has 11 pixels, so later calls skip it.
    if (font->qfont.family().isEmpty() || font->qfont.pixelSize() <= 0)
        font->qfont = font_from_logfont(font->logfont);
    return font.get();
}

} // namespace win

using namespace win;

HPEN CreatePen(int style, int width, COLORREF color)
{
    auto* p = new Pen;
    p->style = static_cast<DWORD>(style) & PS_STYLE_MASK;
    // A width of 0 or less becomes 1, so every pen made here is at least one unit wide.
    p->width = std::max(1, width);
    // Keeps the three colour bytes and drops the top byte: 0x020000FF becomes 0x0000FF.
    p->color = color & 0xFFFFFF;
    return p;
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*)
{
    auto* p = new Pen;
    p->style = style & PS_STYLE_MASK;
    p->width = std::max<int>(1, static_cast<int>(width));
    p->color = brush ? (brush->lbColor & 0xFFFFFF) : 0;
    // A null brush leaves the pen black in its requested style, but a BS_NULL brush overrides that
    // style and makes a pen that draws nothing.
    if (brush && brush->lbStyle == BS_NULL)
        p->style = PS_NULL;
    return p;
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto* b = new Brush;
    b->color = color & 0xFFFFFF;
    return b;
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    auto* b = new Brush;
    b->style = BS_HATCHED;
    b->hatch = hatch;
    b->color = color & 0xFFFFFF;
    return b;
}

HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    auto* source = as<Bitmap>(bitmap, GdiObject::Kind::Bitmap);
    if (!source)
        return nullptr;
    if (source->dc)
        source->dc->release_surface();
    auto* b = new Brush;
    b->style = BS_PATTERN;
    // A deep copy makes the brush independent of its source: the bitmap can be drawn on or deleted
    // afterwards without changing the pattern.
    b->pattern = source->image.copy();
    b->monochrome = source->monochrome;
    return b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return nullptr;
    switch (lb->lbStyle) {
    case BS_NULL:
        // This is the shared stock brush and not a new one, so a later DeleteObject on it returns
        // FALSE and leaves it alone.
        return GetStockObject(NULL_BRUSH);
    case BS_HATCHED:
        return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        // For this style lbHatch carries a bitmap handle instead of a hatch number. A handle of
        // another kind makes the result null.
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        return CreateSolidBrush(lb->lbColor);
    }
}

HFONT CreateFontIndirectW(const LOGFONTW* lf)
{
    if (!lf)
        return nullptr;
    auto* f = new Font;
    // The request is kept as given because GetObjectW returns it; drawing uses the converted
    // qfont.
    f->logfont = *lf;
    f->qfont = font_from_logfont(*lf);
    return f;
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits)
{
    auto* b = new Bitmap;
    // Negative sizes count as 0. The caller then still gets a bitmap object, with an empty image,
    // and not a null handle.
    width = std::max(0, width);
    height = std::max(0, height);
    b->monochrome = bitsPerPixel == 1;
    b->image = QImage(width, height, bitsPerPixel == 32 ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Bitmaps with alpha start fully transparent, the others opaque black.
    b->image.fill(bitsPerPixel == 32 ? 0 : 0xFF000000u);
    // Source rows follow each other at width * 4 bytes, while the image decides where its own rows
    // start, so each row is copied separately.
    if (bits && bitsPerPixel == 32 && width > 0)
        for (int y = 0; y < height; ++y)
            std::memcpy(b->image.scanLine(y), static_cast<const std::uint8_t*>(bits) + y * width * 4, width * 4);
    if (bits && bitsPerPixel == 1) {
        // Rows of 16-bit aligned bits, most significant bit first; 1 = white.
        int stride = ((width + 15) / 16) * 2;
        // For width 17 the stride is (32 / 16) * 2 = 4 bytes. Pixel x = 10 is then in byte 1 of
        // its row, under the mask 0x80 >> 2 = 0x20.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                auto byte = static_cast<const std::uint8_t*>(bits)[y * stride + x / 8];
                bool set = byte & (0x80 >> (x % 8));
                b->image.setPixel(x, y, set ? 0xFFFFFFFFu : 0xFF000000u);
            }
    }
    return b;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height)
{
    return CreateBitmap(width, height, 1, 24, nullptr);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto* r = new Region;
    // Right and bottom are exclusive: 10 to 30 is 20 wide. An empty or inverted rectangle gives a
    // valid handle to an empty region.
    if (right > left && bottom > top)
        r->region = QRegion(left, top, right - left, bottom - top);
    return r;
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

// Result code shared by CombineRgn and GetRgnBox. Emptiness is tested first, since a region with
// no rectangles would otherwise count as complex.
static int region_kind(const QRegion& r)
{
    if (r.isEmpty())
        return NULLREGION;
    return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int CombineRgn(HRGN target, HRGN source1, HRGN source2, int mode)
{
    auto* t = as<Region>(target, GdiObject::Kind::Region);
    auto* a = as<Region>(source1, GdiObject::Kind::Region);
    auto* b = as<Region>(source2, GdiObject::Kind::Region);
    // The second source may be missing only for RGN_COPY, which never reads it.
    if (!t || !a || (mode != RGN_COPY && !b))
        return ERROR;
    // Each operation builds its result before assigning it, so the target may also be one of the
    // sources.
    switch (mode) {
    case RGN_AND: t->region = a->region.intersected(b->region); break;
    case RGN_OR: t->region = a->region.united(b->region); break;
    case RGN_XOR: t->region = a->region.xored(b->region); break;
    case RGN_DIFF: t->region = a->region.subtracted(b->region); break;
    case RGN_COPY: t->region = a->region; break;
    default: return ERROR;
    }
    return region_kind(t->region);
}

BOOL PtInRegion(HRGN region, int x, int y)
{
    auto* r = as<Region>(region, GdiObject::Kind::Region);
    return r && r->region.contains(QPoint(x, y));
}

int GetRgnBox(HRGN region, RECT* rect)
{
    auto* r = as<Region>(region, GdiObject::Kind::Region);
    if (!r || !rect)
        return ERROR;
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 below: a region from
    // 10 to 30 has right() 29 and is reported as 30. An empty region gives a rectangle of zeros.
    QRect b = r->region.boundingRect();
    *rect = r->region.isEmpty() ? RECT{} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    return region_kind(r->region);
}

HGDIOBJ GetStockObject(int index)
{
    // The default font lives outside the stock array, so it has to be answered before the range
    // check.
    if (index == DEFAULT_GUI_FONT)
        return default_font();
    if (index < 0 || index >= static_cast<int>(stock().objects.size()))
        return nullptr;
    return stock().objects[index];
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object || object->stock)
        return FALSE;
    // Freeing now would leave the device contexts with a dangling pointer. The caller gets TRUE at
    // once, and release does the actual delete.
    if (object->selections > 0) {
        object->doomed = true;
        return TRUE;
    }
    delete object;
    return TRUE;
}

void win::retain(HGDIOBJ object)
{
    if (object)
        object->selections++;
}

void win::release(HGDIOBJ object)
{
    // The count drops for every object, but only doomed ones are freed. With two selections the
    // first release leaves 1 and the second deletes, so each retain needs exactly one release and
    // the pointer must not be used afterwards.
    if (object && --object->selections <= 0 && object->doomed && !object->stock)
        delete object;
}

// Tries the kinds in turn. For fonts, bitmaps and brushes the structure size is returned even when
// the buffer is null or too small; nothing is written then, so a null buffer can be used to ask
// for the size.
int GetObjectW(HGDIOBJ object, int size, void* buffer)
{
    if (auto* f = as<Font>(object, GdiObject::Kind::Font)) {
        if (buffer && size >= static_cast<int>(sizeof(LOGFONTW)))
            *static_cast<LOGFONTW*>(buffer) = f->logfont;
        return sizeof(LOGFONTW);
    }
    if (auto* b = as<Bitmap>(object, GdiObject::Kind::Bitmap)) {
        if (buffer && size >= static_cast<int>(sizeof(BITMAP))) {
            BITMAP bm;
            bm.bmWidth = b->image.width();
            bm.bmHeight = b->image.height();
            bm.bmBitsPixel = b->monochrome ? 1 : (b->image.hasAlphaChannel() ? 32 : 24);
            bm.bmWidthBytes = b->image.bytesPerLine();
            *static_cast<BITMAP*>(buffer) = bm;
        }
        return sizeof(BITMAP);
    }
    if (auto* p = as<Pen>(object, GdiObject::Kind::Pen)) {
        (void)p;
        return 0;
    }
    if (auto* br = as<Brush>(object, GdiObject::Kind::Brush)) {
        if (buffer && size >= static_cast<int>(sizeof(LOGBRUSH))) {
            LOGBRUSH lb;
            lb.lbStyle = br->style;
            lb.lbColor = br->color;
            lb.lbHatch = static_cast<std::uintptr_t>(br->hatch);
            *static_cast<LOGBRUSH*>(buffer) = lb;
        }
        return sizeof(LOGBRUSH);
    }
    return 0;
}

// System colours -------------------------------------------------------------

namespace {

constexpr std::array<COLORREF, COLOR_COUNT> initial_palette()
{
    // Zeroed first, so an index without an assignment below would be black.
    std::array<COLORREF, COLOR_COUNT> p{};
    p[COLOR_SCROLLBAR] = RGB(200, 200, 200);
    p[COLOR_BACKGROUND] = RGB(0, 0, 0);
    p[COLOR_ACTIVECAPTION] = RGB(153, 180, 209);
    p[COLOR_INACTIVECAPTION] = RGB(191, 205, 219);
    p[COLOR_MENU] = RGB(240, 240, 240);
    p[COLOR_WINDOW] = RGB(255, 255, 255);
    p[COLOR_WINDOWFRAME] = RGB(100, 100, 100);
    p[COLOR_MENUTEXT] = RGB(0, 0, 0);
    p[COLOR_WINDOWTEXT] = RGB(0, 0, 0);
    p[COLOR_CAPTIONTEXT] = RGB(0, 0, 0);
    p[COLOR_ACTIVEBORDER] = RGB(180, 180, 180);
    p[COLOR_INACTIVEBORDER] = RGB(244, 247, 252);
    p[COLOR_APPWORKSPACE] = RGB(171, 171, 171);
    p[COLOR_HIGHLIGHT] = RGB(0, 120, 215);
    p[COLOR_HIGHLIGHTTEXT] = RGB(255, 255, 255);
    p[COLOR_BTNFACE] = RGB(240, 240, 240);
    p[COLOR_BTNSHADOW] = RGB(160, 160, 160);
    p[COLOR_GRAYTEXT] = RGB(109, 109, 109);
    p[COLOR_BTNTEXT] = RGB(0, 0, 0);
    p[COLOR_INACTIVECAPTIONTEXT] = RGB(0, 0, 0);
    p[COLOR_BTNHIGHLIGHT] = RGB(255, 255, 255);
    p[COLOR_3DDKSHADOW] = RGB(105, 105, 105);
    p[COLOR_3DLIGHT] = RGB(227, 227, 227);
    p[COLOR_INFOTEXT] = RGB(0, 0, 0);
    p[COLOR_INFOBK] = RGB(255, 255, 225);
    p[25] = RGB(180, 180, 180);
    p[COLOR_HOTLIGHT] = RGB(0, 102, 204);
    p[COLOR_GRADIENTACTIVECAPTION] = RGB(185, 209, 234);
    p[COLOR_GRADIENTINACTIVECAPTION] = RGB(215, 228, 242);
    p[COLOR_MENUHILIGHT] = RGB(0, 120, 215);
    p[COLOR_MENUBAR] = RGB(240, 240, 240);
    return p;
}

std::array<COLORREF, COLOR_COUNT>& palette()
{
    static std::array<COLORREF, COLOR_COUNT> p = initial_palette();
    return p;
}

// One brush for each colour index, coloured from the palette at first use. Later changes only
// recolour these objects, so handles from GetSysColorBrush stay valid and show the new colour.
std::array<Brush*, COLOR_COUNT>& sys_brushes()
{
    static std::array<Brush*, COLOR_COUNT> b = [] {
        std::array<Brush*, COLOR_COUNT> a{};
        for (int i = 0; i < COLOR_COUNT; ++i) {
            a[i] = new Brush;
            a[i]->stock = true;
            a[i]->color = palette()[i];
        }
        return a;
    }();
    return b;
}

} // namespace

DWORD GetSysColor(int index)
{
    return index >= 0 && index < COLOR_COUNT ? palette()[index] : 0;
}

BOOL SetSysColors(int count, const int* indices, const COLORREF* values)
{
    // A count of 0 is accepted even with null arrays.
    if (count < 0 || (count > 0 && (!indices || !values)))
        return FALSE;
    // Indices out of range are skipped and the rest still apply, with TRUE as the result. If an
    // index occurs twice, the later value wins.
    for (int i = 0; i < count; ++i)
        if (indices[i] >= 0 && indices[i] < COLOR_COUNT) {
            palette()[indices[i]] = values[i] & 0xFFFFFF;
            sys_brushes()[indices[i]]->color = values[i] & 0xFFFFFF;
        }
    return TRUE;
}

void ResetSysColors()
{
    // Both arrays are refilled in place, because callers may hold the brush pointers.
    palette() = initial_palette();
    for (int i = 0; i < COLOR_COUNT; ++i)
        sys_brushes()[i]->color = palette()[i];
}

HBRUSH GetSysColorBrush(int index)
{
    return index >= 0 && index < COLOR_COUNT ? sys_brushes()[index] : nullptr;
}

int GetSystemMetrics(int index)
{
    // Fixed values that do not depend on the real screen; an index not listed gives 0.
    switch (index) {
    case SM_CXSCREEN: return 1920;
    case SM_CYSCREEN: return 1080;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    default: return 0;
    }
}

UINT GetDoubleClickTime()
{
    return 500;
}
