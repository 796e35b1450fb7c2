// The canvas: a device context with the canvas's font, pen and brush.
#include "platform/vcl/graphics.h"

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() = default;

// The DC is made on first use. It can still be null after CreateHandle, which is why RequiredState
// and Frame3D test the result before drawing.
HDC TCanvas::Handle()
{
    if (!dc_)
        CreateHandle();
    return dc_;
}

void TCanvas::SetHandle(HDC dc)
{
    // Setting the same handle again must not throw out the tools selected in it.
    if (dc_ == dc)
        return;
    if (dc_) {
        // Give the DC back its own objects so ours can be freed.
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
    }
    // The old DC is only forgotten here, not released or deleted. The new one gets the canvas's
    // tools at the next RequiredState.
    dc_ = dc;
}

// Selects just the tools a call needs, right before it draws: outlines ask for pen and brush, text
// for font and brush, measuring for the font alone. Selecting anew each time also covers a DC that
// Refresh or SetHandle has left with stock objects.
void TCanvas::RequiredState(bool font, bool pen, bool brush)
{
    HDC dc = Handle();
    if (!dc)
        return;
    if (font) {
        SelectObject(dc, font_.Handle());
        // The text colour belongs to the DC, not to the GDI font, so it is set apart from the
        // selection.
        SetTextColor(dc, ColorToRGB(font_.Color()));
    }
    if (pen) {
        SelectObject(dc, pen_.Handle());
        // Indexed by the pen's mode value, so the order of the entries must follow the mode enum
        // and a new mode needs an entry here.
        static const int modes[] = {R2_BLACK, R2_WHITE, 11, R2_NOT, R2_COPYPEN, 4, 14, 5, 12, 3, 15, 2, 9, 8,
                                    R2_XORPEN, R2_NOTXORPEN};
        SetROP2(dc, modes[pen_.Mode()]);
    }
    if (brush) {
        SelectObject(dc, brush_.Handle());
        SetBkColor(dc, ColorToRGB(brush_.Color()));
        // The background shows behind text and in the gaps of hatches and broken lines. With a
        // bitmap this call gives TRANSPARENT and the next one turns it back to OPAQUE, so the
        // order matters; a clear brush without bitmap stays TRANSPARENT.
        SetBkMode(dc, brush_.Style() == bsSolid && !brush_.Bitmap() ? OPAQUE : TRANSPARENT);
        if (brush_.Bitmap())
            SetBkMode(dc, OPAQUE);
    }
}

void TCanvas::changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::changed()
{
    if (OnChange)
        OnChange(this);
}

// Frees the font, pen and brush from the DC while keeping the DC itself. Without a DC there is
// nothing to do, and none is created.
void TCanvas::Refresh()
{
    if (dc_) {
        SelectObject(dc_, GetStockObject(BLACK_PEN));
        SelectObject(dc_, GetStockObject(WHITE_BRUSH));
        SelectObject(dc_, GetStockObject(DEFAULT_GUI_FONT));
    }
}

TPoint TCanvas::PenPos()
{
    // Zeroed first, so a failed query answers (0, 0).
    POINT p{};
    GetCurrentPositionEx(Handle(), &p);
    return p;
}

void TCanvas::SetPenPos(const TPoint& p)
{
    MoveTo(p.x, p.y);
}

TRect TCanvas::ClipRect()
{
    RECT r{};
    GetClipBox(Handle(), &r);
    return r;
}

// Moves the position without painting, so no change events are raised.
void TCanvas::MoveTo(int x, int y)
{
    MoveToEx(Handle(), x, y, nullptr);
}

void TCanvas::LineTo(int x, int y)
{
    changing();
    // The brush is needed too: its colour and mode decide what fills the gaps of a dashed pen.
    RequiredState(false, true, true);
    ::LineTo(Handle(), x, y);
    changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    changing();
    RequiredState(false, true, true);
    // GDI wants one contiguous array of POINT, hence the copy.
    std::vector<POINT> pts(points.begin(), points.end());
    ::Polyline(Handle(), pts.data(), static_cast<int>(pts.size()));
    changed();
}

// Unlike Polyline, GDI joins the last point to the first and fills the inside with the brush.
void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    changing();
    RequiredState(false, true, true);
    std::vector<POINT> pts(points.begin(), points.end());
    ::Polygon(Handle(), pts.data(), static_cast<int>(pts.size()));
    changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    changing();
    RequiredState(false, true, true);
    ::Rectangle(Handle(), left, top, right, bottom);
    changed();
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int width, int height)
{
    changing();
    RequiredState(false, true, true);
    ::RoundRect(Handle(), left, top, right, bottom, width, height);
    changed();
}

void TCanvas::Ellipse(int left, int top, int right, int bottom)
{
    changing();
    RequiredState(false, true, true);
    ::Ellipse(Handle(), left, top, right, bottom);
    changed();
}

void TCanvas::FillRect(const TRect& r)
{
    changing();
    RequiredState(false, false, true);
    RECT rr = r;
    // A clear brush without bitmap paints nothing, yet both change events are still raised.
    if (brush_.Style() != bsClear || brush_.Bitmap())
        ::FillRect(Handle(), &rr, brush_.Handle());
    changed();
}

// The border is drawn with the brush, one unit wide; the pen plays no part.
void TCanvas::FrameRect(const TRect& r)
{
    changing();
    RequiredState(false, false, true);
    RECT rr = r;
    ::FrameRect(Handle(), &rr, brush_.Handle());
    changed();
}

// GDI draws this by XOR, so a second call with the same rectangle removes it.
void TCanvas::DrawFocusRect(const TRect& r)
{
    changing();
    RequiredState(false, false, true);
    RECT rr = r;
    ::DrawFocusRect(Handle(), &rr);
    changed();
}

void TCanvas::TextOut(int x, int y, const std::wstring& text)
{
    changing();
    RequiredState(true, false, true);
    ExtTextOutW(Handle(), x, y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    // Leaves the pen position at the end of the text: at x = 10 with a width of 40 it becomes (50,
    // y), ready for text that follows on.
    MoveTo(x + TextWidth(text), y);
    changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const std::wstring& text)
{
    changing();
    RequiredState(true, false, true);
    RECT rr = r;
    UINT options = ETO_CLIPPED;
    // Unless the brush is clear, the whole rectangle is filled with the background colour, not
    // just the part behind the letters.
    if (brush_.Style() != bsClear)
        options |= ETO_OPAQUE;
    ExtTextOutW(Handle(), x, y, options, &rr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    changed();
}

int TCanvas::TextRect(TRect& r, std::wstring& text, TTextFormat format)
{
    // Entry i belongs to the format with enum value i, and the loop below ends at tfWordBreak, so
    // table, enum and loop bound must change together.
    static const UINT flags[] = {DT_BOTTOM,      DT_CALCRECT,   DT_CENTER,          DT_EDITCONTROL, DT_END_ELLIPSIS,
                                 DT_PATH_ELLIPSIS, DT_EXPANDTABS, DT_EXTERNALLEADING, DT_LEFT,        DT_MODIFYSTRING,
                                 DT_NOCLIP,      DT_NOPREFIX,   DT_RIGHT,           DT_RTLREADING,  DT_SINGLELINE,
                                 DT_TOP,         DT_VCENTER,    DT_WORDBREAK};
    UINT f = 0;
    for (int i = 0; i <= tfWordBreak; ++i)
        if (format.Contains(static_cast<TTextFormats>(i)))
            f |= flags[i];
    changing();
    RequiredState(true, false, true);
    // DrawTextW works on a copy; the caller's rectangle changes only when the measured size was
    // asked for.
    RECT rr = r;
    int h = DrawTextW(Handle(), text.c_str(), static_cast<int>(text.size()), &rr, f);
    if (f & DT_CALCRECT)
        r = rr;
    changed();
    return h;
}

TSize TCanvas::TextExtent(const std::wstring& text)
{
    RequiredState(true, false, false);
    SIZE s{};
    GetTextExtentPoint32W(Handle(), text.c_str(), static_cast<int>(text.size()), &s);
    return s;
}

int TCanvas::TextWidth(const std::wstring& text)
{
    return TextExtent(text).cx;
}

int TCanvas::TextHeight(const std::wstring& text)
{
    return TextExtent(text).cy;
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    // Nothing to draw means no change events either.
    if (!graphic || graphic->Empty())
        return;
    changing();
    graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
    changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    changing();
    graphic->Draw(this, r);
    changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& src)
{
    if (!source)
        return;
    changing();
    RequiredState(false, false, true);
    StretchBlt(Handle(), dest.Left, dest.Top, dest.Width(), dest.Height(), source->Handle(), src.Left, src.Top,
               src.Width(), src.Height(), copy_mode_);
    changed();
}

TColor TCanvas::Pixel(int x, int y)
{
    return static_cast<TColor>(::GetPixel(Handle(), x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    changing();
    ::SetPixel(Handle(), x, y, ColorToRGB(color));
    changed();
}

// Draws nested rings one pixel wide and shrinks the caller's rectangle to what is left inside: 0,
// 0, 10, 10 with width 2 comes back as 2, 2, 8, 8. It stops early once the rectangle is used up.
void Frame3D(TCanvas* canvas, TRect& rect, TColor top, TColor bottom, int width)
{
    HDC dc = canvas ? canvas->Handle() : nullptr;
    if (!dc)
        return;
    HBRUSH top_brush = CreateSolidBrush(ColorToRGB(top));
    HBRUSH bottom_brush = CreateSolidBrush(ColorToRGB(bottom));
    for (int i = 0; i < width && rect.Width() > 0 && rect.Height() > 0; ++i) {
        // Right and bottom are exclusive, so the last pixel column and row lie one before them.
        int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
        RECT top_edge{l, t, r, t + 1};
        RECT left_edge{l, t, l + 1, b};
        // The right and bottom edges run the full length, so the top right and bottom left corners
        // take the bottom colour.
        RECT right_edge{r, t, r + 1, b + 1};
        RECT bottom_edge{l, b, r + 1, b + 1};
        FillRect(dc, &top_edge, top_brush);
        FillRect(dc, &left_edge, top_brush);
        FillRect(dc, &right_edge, bottom_brush);
        FillRect(dc, &bottom_edge, bottom_brush);
        rect.Inflate(-1, -1);
    }
    DeleteObject(top_brush);
    DeleteObject(bottom_brush);
}
