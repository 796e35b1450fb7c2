// The flat GDI+ calls the colour painting uses: graphics on a device
// context, solid and horizontal line-gradient brushes (preset blend, gamma
// correction), pens, and rectangle fills and outlines, blended over what the
// device context already holds.
#pragma once

#include "platform/win/gdi.h"

#include <cstdint>

#include <vector>

using ARGB = std::uint32_t; // 0xAARRGGBB
using REAL = float;
using INT = int;

enum GpStatus { Ok = 0, GenericError = 1, InvalidParameter = 2, OutOfMemory = 3, NotImplemented = 6 };
enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3
};
enum GpWrapMode { WrapModeTile = 0, WrapModeTileFlipX = 1, WrapModeTileFlipY = 2, WrapModeTileFlipXY = 3, WrapModeClamp = 4 };
enum GpUnit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };

struct GpRect {
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};

class GpGraphics;
class GpPen;

// Brushes: a brush of a derived kind is used wherever a brush is asked for.
class GpBrush {
public:
    virtual ~GpBrush() = default;
};

class GpSolidFill : public GpBrush {
public:
    ARGB color = 0;
};

class GpLineGradient : public GpBrush {
public:
    GpRect rect;
    std::vector<ARGB> colors;
    std::vector<REAL> positions;
    GpWrapMode wrap = WrapModeTile;
    LinearGradientMode mode = LinearGradientModeHorizontal;
    bool gamma = false;
};

GpStatus GdipCreateFromHDC(HDC dc, GpGraphics** graphics);
GpStatus GdipDeleteGraphics(GpGraphics* graphics);

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush);
// A gradient along the rectangle from color1 to color2 (only the horizontal
// mode is drawn); positions outside the rectangle follow the wrap mode.
GpStatus GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                      GpWrapMode wrap, GpLineGradient** brush);
// Colours at ascending positions 0..1 (first 0, last 1) replace the end colours.
GpStatus GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colors, const REAL* positions, INT count);
// Interpolation in linear light (gamma 2.2) instead of in the stored values.
GpStatus GdipSetLineGammaCorrection(GpLineGradient* brush, BOOL use);
GpStatus GdipDeleteBrush(GpBrush* brush);

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen);
GpStatus GdipDeletePen(GpPen* pen);

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height);
GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height);
// The outline of a rectangle width + 1 by height + 1 pixels, as GDI+ draws it.
GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height);

namespace win {
// Graphics, brushes and pens made and not yet deleted (for leak checks).
int GdiplusLiveObjects();
} // namespace win
