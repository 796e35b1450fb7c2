// The objects behind GDI handles (internal to the platform stand-ins: Qt types).
#pragma once

#include "platform/win/gdi.h"

#include <QFont>
#include <QImage>
#include <QRegion>

namespace win {

struct GdiObject {
    enum class Kind { Pen, Brush, Font, Bitmap, Region };
    explicit GdiObject(Kind k) : kind(k) {}
    virtual ~GdiObject() = default;
    Kind kind;
    bool stock = false;   // owned by the system, never deleted
    int selections = 0;   // device contexts that hold it selected
    bool doomed = false;  // deleted while selected: goes when the last DC lets go
};

// Counts one more or one less selection; a doomed object goes with its last one.
void retain(HGDIOBJ object);
void release(HGDIOBJ object);

struct Pen : GdiObject {
    Pen() : GdiObject(Kind::Pen) {}
    DWORD style = PS_SOLID; // PS_* style without end cap or type bits
    int width = 1;
    COLORREF color = 0;
};

struct Brush : GdiObject {
    Brush() : GdiObject(Kind::Brush) {}
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = HS_HORIZONTAL;
    QImage pattern;            // for BS_PATTERN, a copy of the bitmap
    bool monochrome = false;   // pattern pixels: black = text colour, white = background
};

struct Font : GdiObject {
    Font() : GdiObject(Kind::Font) {}
    LOGFONTW logfont;
    QFont qfont;
};

struct Bitmap : GdiObject {
    Bitmap() : GdiObject(Kind::Bitmap) {}
    QImage image;
    bool monochrome = false;
    DeviceContext* dc = nullptr; // the memory DC it is selected into
};

struct Region : GdiObject {
    Region() : GdiObject(Kind::Region) {}
    QRegion region;
};

// The Qt font of a LOGFONT (height rules of GDI, 96 DPI).
QFont font_from_logfont(const LOGFONTW& lf);
// Registers the bundled fonts that fontconfig does not list (Tahoma); once.
void ensure_fonts();
// The system's default font of a new device context (Tahoma, 11 pixels).
HFONT default_font();
// The QColor of a COLORREF.
inline QColor qcolor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF colorref(QRgb c) { return RGB(qRed(c), qGreen(c), qBlue(c)); }

template <class T>
T* as(HGDIOBJ object, GdiObject::Kind kind)
{
    return object && object->kind == kind ? static_cast<T*>(object) : nullptr;
}

} // namespace win
