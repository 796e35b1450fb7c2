// Colours, fonts, pens, brushes, the canvas and bitmaps of the visual
// classes. A canvas draws through the GDI calls of platform/win/gdi.h with
// their pixel rules; colours are TColor values, resolved with ColorToRGB.
#pragma once

#include "platform/vcl/classes.h"
#include "platform/vcl/enum_set.h"
#include "platform/vcl/geometry.h"
#include "platform/win/gdi.h"
#include "platform/win/syscolors.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Colours ---------------------------------------------------------------------

using TColor = std::int32_t;

constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor sys_color(int index) { return static_cast<TColor>(0xFF000000u | static_cast<unsigned>(index)); }
constexpr TColor clScrollBar = sys_color(COLOR_SCROLLBAR);
constexpr TColor clBackground = sys_color(COLOR_BACKGROUND);
constexpr TColor clActiveCaption = sys_color(COLOR_ACTIVECAPTION);
constexpr TColor clInactiveCaption = sys_color(COLOR_INACTIVECAPTION);
constexpr TColor clMenu = sys_color(COLOR_MENU);
constexpr TColor clWindow = sys_color(COLOR_WINDOW);
constexpr TColor clWindowFrame = sys_color(COLOR_WINDOWFRAME);
constexpr TColor clMenuText = sys_color(COLOR_MENUTEXT);
constexpr TColor clWindowText = sys_color(COLOR_WINDOWTEXT);
constexpr TColor clCaptionText = sys_color(COLOR_CAPTIONTEXT);
constexpr TColor clActiveBorder = sys_color(COLOR_ACTIVEBORDER);
constexpr TColor clInactiveBorder = sys_color(COLOR_INACTIVEBORDER);
constexpr TColor clAppWorkSpace = sys_color(COLOR_APPWORKSPACE);
constexpr TColor clHighlight = sys_color(COLOR_HIGHLIGHT);
constexpr TColor clHighlightText = sys_color(COLOR_HIGHLIGHTTEXT);
constexpr TColor clBtnFace = sys_color(COLOR_BTNFACE);
constexpr TColor clBtnShadow = sys_color(COLOR_BTNSHADOW);
constexpr TColor clGrayText = sys_color(COLOR_GRAYTEXT);
constexpr TColor clBtnText = sys_color(COLOR_BTNTEXT);
constexpr TColor clInactiveCaptionText = sys_color(COLOR_INACTIVECAPTIONTEXT);
constexpr TColor clBtnHighlight = sys_color(COLOR_BTNHIGHLIGHT);
constexpr TColor cl3DDkShadow = sys_color(COLOR_3DDKSHADOW);
constexpr TColor cl3DLight = sys_color(COLOR_3DLIGHT);
constexpr TColor clInfoText = sys_color(COLOR_INFOTEXT);
constexpr TColor clInfoBk = sys_color(COLOR_INFOBK);
constexpr TColor clHotLight = sys_color(COLOR_HOTLIGHT);
constexpr TColor clGradientActiveCaption = sys_color(COLOR_GRADIENTACTIVECAPTION);
constexpr TColor clGradientInactiveCaption = sys_color(COLOR_GRADIENTINACTIVECAPTION);
constexpr TColor clMenuHighlight = sys_color(COLOR_MENUHILIGHT);
constexpr TColor clMenuBar = sys_color(COLOR_MENUBAR);

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clLtGray = 0xC0C0C0;
constexpr TColor clDkGray = 0x808080;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// The RGB value of a colour: system colours through the system palette.
COLORREF ColorToRGB(TColor color);

// Fonts -----------------------------------------------------------------------

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = EnumSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = BYTE;

class TCanvas;

// Base of fonts, pens and brushes: a description with a GDI object made on
// demand and dropped at every change, and the change notification.
class TGraphicsObject : public TPersistent {
public:
    TGraphicsObject() = default;
    TGraphicsObject(const TGraphicsObject&) : TPersistent() {}
    ~TGraphicsObject() override;
    // Runs after every change (the owner's notification).
    TNotifyEvent OnChange;

protected:
    // Drops the GDI object and tells the owner.
    void changed();
    mutable HGDIOBJ handle_ = nullptr;
};

// A font description with a GDI font created on demand. Heights are pixels
// at 96 DPI: negative is the character height, positive the cell height.
class TFont : public TGraphicsObject {
public:
    TFont();
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    void Assign(const TFont& source);
    void Assign(TPersistent* source) override;
    // Sets everything from a LOGFONT.
    void assign_logfont(const LOGFONTW& lf);

    std::wstring Name() const { return name_; }
    void SetName(const std::wstring& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int points);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    static constexpr int PixelsPerInch = 96;

    // The GDI font (owned by the font; valid until the next change).
    HFONT Handle() const;
    LOGFONTW logfont() const;
    bool operator==(const TFont& o) const;

private:
    std::wstring name_ = L"Tahoma";
    int height_ = -11;
    TFontStyles style_;
    TColor color_ = clWindowText;
    TFontCharset charset_ = DEFAULT_CHARSET;
    TFontPitch pitch_ = fpDefault;
};

// Pens and brushes ----------------------------------------------------------------

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
                pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor };

class TPen : public TGraphicsObject {
public:
    TPen() = default;
    void Assign(const TPen& source);
    void Assign(TPersistent* source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    HPEN Handle() const;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBitmap;

class TBrush : public TGraphicsObject {
public:
    TBrush() = default;
    void Assign(const TBrush& source);
    void Assign(TPersistent* source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    // A pattern that the brush tiles (not owned; the brush copies its pixels
    // when the GDI brush is made). A one-colour pattern takes the canvas's
    // text colour for black and its background colour for white.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* bitmap);
    HBRUSH Handle() const;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
};

// Canvas ------------------------------------------------------------------------

class TGraphic;

enum TCanvasState { csHandleValid, csFontValid, csPenValid, csBrushValid };
enum TTextFormats { tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
                    tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading,
                    tfSingleLine, tfTop, tfVerticalCenter, tfWordBreak };
using TTextFormat = EnumSet<TTextFormats>;

// Drawing surface: a device context with the pen, brush and font selected
// into it before each drawing call.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // The device context; a canvas without one asks CreateHandle for it.
    HDC Handle();
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return dc_ != nullptr; }

    TFont* Font() { return &font_; }
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    void SetFont(const TFont& font) { font_.Assign(font); }

    TPoint PenPos();
    void SetPenPos(const TPoint& p);
    TRect ClipRect();
    DWORD CopyMode() const { return copy_mode_; }
    void SetCopyMode(DWORD rop) { copy_mode_ = rop; }

    void MoveTo(int x, int y);
    // Draws to (x, y) with the pen; the end pixel is not drawn.
    void LineTo(int x, int y);
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int left, int top, int right, int bottom, int width, int height);
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void DrawFocusRect(const TRect& r);
    void TextOut(int x, int y, const std::wstring& text);
    void TextRect(const TRect& r, int x, int y, const std::wstring& text);
    // DrawTextW with the canvas's font; returns the text height.
    int TextRect(TRect& r, std::wstring& text, TTextFormat format);
    TSize TextExtent(const std::wstring& text);
    int TextWidth(const std::wstring& text);
    int TextHeight(const std::wstring& text);
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& src);
    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);
    void Lock() {}
    void Unlock() {}
    // Drops the selected objects so the next call selects them again.
    void Refresh();

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Called when a handle is needed and none is set.
    virtual void CreateHandle() {}
    // Selects font, pen and brush and sets text colour and background mode.
    void RequiredState(bool font, bool pen, bool brush);

private:
    void changing();
    void changed();
    HDC dc_ = nullptr;
    TFont font_;
    TPen pen_;
    TBrush brush_;
    DWORD copy_mode_ = SRCCOPY;
};

// Draws a frame of width w inside rect, top-left in top and bottom-right in
// bottom colour, and shrinks rect by what it drew.
void Frame3D(TCanvas* canvas, TRect& rect, TColor top, TColor bottom, int width);

// Images ------------------------------------------------------------------------

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };

// Base of pictures that draw on a canvas.
class TGraphic : public TPersistent {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const { return Width() == 0 || Height() == 0; }
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
    // Reads or writes the picture's file; false on failure.
    virtual bool LoadFromFile(const std::wstring& path) = 0;
    virtual bool SaveToFile(const std::wstring& path) const = 0;
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool value) { transparent_ = value; }

protected:
    bool transparent_ = false;
};

struct BitmapImage;

// A device-independent bitmap with a canvas (24 bit by default, 32 bit with alpha).
class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height);
    ~TBitmap() override;

    void Assign(const TBitmap& source);
    void Assign(TPersistent* source) override;
    int Width() const override;
    int Height() const override;
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    TPixelFormat PixelFormat() const { return format_; }
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const { return format_ == pf1bit; }
    void SetMonochrome(bool value) { SetPixelFormat(value ? pf1bit : pf24bit); }
    TAlphaFormat AlphaFormat() const { return alpha_format_; }
    void SetAlphaFormat(TAlphaFormat format) { alpha_format_ = format; }
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color) { transparent_color_ = color; }

    TCanvas* Canvas();
    HBITMAP Handle() const;
    // Pixel rows: 4 bytes per pixel, blue green red alpha, top row first.
    void* ScanLine(int row);
    bool LoadFromFile(const std::wstring& path) override;
    bool SaveToFile(const std::wstring& path) const override;
    // Reads a PNG or BMP file held in memory.
    bool LoadFromData(const void* data, std::size_t size);
    void Draw(TCanvas* canvas, const TRect& rect) override;
    void Dormant() {}
    void FreeImage() {}

    BitmapImage& image() const;

private:
    class BitmapCanvas;
    std::unique_ptr<BitmapImage> image_;
    std::unique_ptr<BitmapCanvas> canvas_;
    TPixelFormat format_ = pf24bit;
    TAlphaFormat alpha_format_ = afIgnored;
    TColor transparent_color_ = clDefault;
};
