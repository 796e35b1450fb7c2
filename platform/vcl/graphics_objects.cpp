// Colours, fonts, pens and brushes: descriptions with GDI objects made on demand.
#include "platform/vcl/graphics.h"

#include <cwchar>

// A negative value stands for a system colour: its low byte is the index handed to GetSysColor, so
// 0x8000000F asks for index 15. Other values pass through unchanged as a COLORREF.
COLORREF ColorToRGB(TColor color)
{
    if (color < 0)
        return GetSysColor(color & 0xFF);
    return static_cast<COLORREF>(color);
}

// The object owns its cached GDI handle and deletes it here, so code that got it from Handle()
// must not delete it or use it after the object is gone.
TGraphicsObject::~TGraphicsObject()
{
    if (handle_)
        DeleteObject(handle_);
}

// Setters and Assign call this after storing the new values. Dropping the handle makes the next
// Handle() call build one from the current fields. OnChange runs last, so a listener that asks for
// Handle() gets the new object.
void TGraphicsObject::changed()
{
    if (handle_) {
        DeleteObject(handle_);
        handle_ = nullptr;
    }
    if (OnChange)
        OnChange(this);
}

// Fonts -----------------------------------------------------------------------

TFont::TFont() = default;

// Copies the description but not the handle; with a shared handle both destructors would delete
// the same GDI object.
TFont::TFont(const TFont& other) : TGraphicsObject()
{
    Assign(other);
}

TFont& TFont::operator=(const TFont& other)
{
    Assign(other);
    return *this;
}

void TFont::Assign(const TFont& source)
{
    // Self-assignment leaves the cached handle alone and does not fire OnChange.
    if (&source == this)
        return;
    name_ = source.name_;
    height_ = source.height_;
    style_ = source.style_;
    color_ = source.color_;
    charset_ = source.charset_;
    pitch_ = source.pitch_;
    changed();
}

// Picks the typed overload by run-time type. A source that is not a TFont, null included, fails
// the cast and goes to the base class.
void TFont::Assign(TPersistent* source)
{
    if (auto* f = dynamic_cast<TFont*>(source)) {
        Assign(*f);
        return;
    }
    TPersistent::Assign(source);
}

// Colour and pitch keep their old values. Weight is reduced to bold or not bold: 600 is read as
// not bold, and logfont() then writes FW_NORMAL.
void TFont::assign_logfont(const LOGFONTW& lf)
{
    // The length is bounded because a face name that fills the whole array has no terminator.
    name_ = std::wstring(lf.lfFaceName, wcsnlen(lf.lfFaceName, LF_FACESIZE));
    height_ = lf.lfHeight;
    TFontStyles s;
    if (lf.lfWeight >= FW_BOLD)
        s << fsBold;
    if (lf.lfItalic)
        s << fsItalic;
    if (lf.lfUnderline)
        s << fsUnderline;
    if (lf.lfStrikeOut)
        s << fsStrikeOut;
    style_ = s;
    charset_ = lf.lfCharSet;
    changed();
}

// An empty name is ignored, so the previous face stays in use.
void TFont::SetName(const std::wstring& name)
{
    if (name != name_ && !name.empty()) {
        name_ = name;
        changed();
    }
}

void TFont::SetHeight(int height)
{
    if (height != height_) {
        height_ = height;
        changed();
    }
}

int TFont::Size() const
{
    // Points from pixels at 96 DPI, rounded like MulDiv.
    long v = -static_cast<long>(height_) * 72;
    // Half the divisor is added with the sign of v because integer division cuts towards zero. A
    // height of -13 gives 936, then 984 / 96 = 10 points.
    return static_cast<int>(v >= 0 ? (v + 48) / 96 : (v - 48) / 96);
}

void TFont::SetSize(int points)
{
    long v = static_cast<long>(points) * 96;
    // The stored height is negative, which GDI reads as character height without internal leading.
    // 10 points give 960, then 996 / 72 = 13, so the height becomes -13 and Size() returns 10
    // again.
    SetHeight(-static_cast<int>(v >= 0 ? (v + 36) / 72 : (v - 36) / 72));
}

void TFont::SetStyle(TFontStyles style)
{
    if (!(style == style_)) {
        style_ = style;
        changed();
    }
}

void TFont::SetColor(TColor color)
{
    if (color != color_) {
        color_ = color;
        changed();
    }
}

void TFont::SetCharset(TFontCharset charset)
{
    if (charset != charset_) {
        charset_ = charset;
        changed();
    }
}

void TFont::SetPitch(TFontPitch pitch)
{
    if (pitch != pitch_) {
        pitch_ = pitch;
        changed();
    }
}

LOGFONTW TFont::logfont() const
{
    LOGFONTW lf;
    lf.lfHeight = height_;
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic);
    lf.lfUnderline = style_.Contains(fsUnderline);
    lf.lfStrikeOut = style_.Contains(fsStrikeOut);
    lf.lfCharSet = charset_;
    std::wcsncpy(lf.lfFaceName, name_.c_str(), LF_FACESIZE - 1);
    return lf;
}

// Creates the font on first use and keeps it until changed() drops it.
HFONT TFont::Handle() const
{
    if (!handle_) {
        LOGFONTW lf = logfont();
        handle_ = CreateFontIndirectW(&lf);
    }
    return handle_;
}

bool TFont::operator==(const TFont& o) const
{
    return name_ == o.name_ && height_ == o.height_ && style_ == o.style_ && color_ == o.color_ &&
           charset_ == o.charset_ && pitch_ == o.pitch_;
}

// Pens ----------------------------------------------------------------------------

void TPen::Assign(const TPen& source)
{
    color_ = source.color_;
    width_ = source.width_;
    style_ = source.style_;
    mode_ = source.mode_;
    changed();
}

void TPen::Assign(TPersistent* source)
{
    if (auto* p = dynamic_cast<TPen*>(source)) {
        Assign(*p);
        return;
    }
    TPersistent::Assign(source);
}

void TPen::SetColor(TColor color)
{
    if (color != color_) {
        color_ = color;
        changed();
    }
}

void TPen::SetWidth(int width)
{
    // Negative widths are ignored without an error.
    if (width != width_ && width >= 0) {
        width_ = width;
        changed();
    }
}

void TPen::SetStyle(TPenStyle style)
{
    if (style != style_) {
        style_ = style;
        changed();
    }
}

void TPen::SetMode(TPenMode mode)
{
    if (mode != mode_) {
        mode_ = mode;
        changed();
    }
}

HPEN TPen::Handle() const
{
    if (!handle_) {
        // Indexed directly by style_, so the order must match the enumerators of TPenStyle. The
        // pen's mode takes no part in the handle.
        static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
        handle_ = CreatePen(styles[style_], width_, ColorToRGB(color_));
    }
    return handle_;
}

// Brushes -------------------------------------------------------------------------

void TBrush::Assign(const TBrush& source)
{
    color_ = source.color_;
    style_ = source.style_;
    // Only the pointer is copied, so both brushes refer to the same bitmap.
    bitmap_ = source.bitmap_;
    changed();
}

void TBrush::Assign(TPersistent* source)
{
    if (auto* b = dynamic_cast<TBrush*>(source)) {
        Assign(*b);
        return;
    }
    TPersistent::Assign(source);
}

// Giving a clear brush a colour also makes it solid, even when the colour is the one it already
// has; otherwise the colour would have no effect.
void TBrush::SetColor(TColor color)
{
    if (color != color_ || style_ == bsClear) {
        color_ = color;
        if (style_ == bsClear)
            style_ = bsSolid;
        changed();
    }
}

void TBrush::SetStyle(TBrushStyle style)
{
    if (style != style_) {
        style_ = style;
        changed();
    }
}

// There is no check for an equal pointer, so setting the same bitmap again makes the next Handle()
// rebuild the pattern from it. The bitmap must still exist at that time.
void TBrush::SetBitmap(TBitmap* bitmap)
{
    bitmap_ = bitmap;
    changed();
}

HBRUSH TBrush::Handle() const
{
    if (!handle_) {
        // A bitmap takes precedence over style and colour.
        if (bitmap_) {
            handle_ = CreatePatternBrush(bitmap_->Handle());
        } else if (style_ == bsClear) {
            LOGBRUSH lb;
            lb.lbStyle = BS_NULL;
            handle_ = CreateBrushIndirect(&lb);
            return handle_;
        } else if (style_ == bsSolid) {
            handle_ = CreateSolidBrush(ColorToRGB(color_));
        } else {
            // Indexed by style_. The first two slots are fillers for the styles handled above, so
            // the order of TBrushStyle matters here too.
            static const int hatches[] = {0, 0, HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS,
                                          HS_DIAGCROSS};
            handle_ = CreateHatchBrush(hatches[style_], ColorToRGB(color_));
        }
    }
    return handle_;
}

