// The painting of the colour user interface: a swatch of one RGBA colour, a
// gradient as a horizontal bar, the transparency checkerboard, and picking a
// colour in the colour dialog. Colours are gradient point colours: red,
// green, blue and alpha bytes from the lowest; 0 is no colour.
#pragma once

#include "platform/vcl/graphics.h"

#include <cstdint>

class TStrings;
class TWinControl;
namespace predicate {
struct Gradient;
}

namespace gui {

// The light square of the checkerboard (the other one is white).
constexpr TColor CheckerboardGrey = 0xBFBFBF;
// The frame of a gradient bar.
constexpr TColor GradientBarFrame = 0x808080;

// The platform colour of a point colour: its low 24 bits.
COLORREF ColorRGB(std::uint32_t color);
// The GDI+ colour (0xAARRGGBB) of a point colour.
std::uint32_t ColorARGB(std::uint32_t color);

// A swatch: a checkerboard under a colour that is not opaque, the colour
// filled at its alpha and framed in the darkened colour; unchecked, both at
// half opacity.
void DrawColorCell(TCanvas* canvas, const TRect& rect, std::uint32_t color, bool checked);
// The gradient's colours without background or frame: one point fills the
// rectangle; discrete and list gradients in equal blocks; a continuous one
// fades through its points spaced evenly.
void DrawGradient(TCanvas* canvas, const TRect& rect, const predicate::Gradient& gradient);
// True for a gradient without points or with a point that is not opaque.
bool NeedsCheckerboard(const predicate::Gradient& gradient);
// The 6 x 6 checkerboard pattern: back colour at the top-left and
// bottom-right 3 x 3 squares, fore colour at the other two.
void FillCheckerboard(TCanvas* canvas, const TRect& rect, TColor back, TColor fore);
// The checkerboard when needed, the gradient, and a one-pixel grey frame.
void DrawGradientBar(TCanvas* canvas, const TRect& rect, const predicate::Gradient& gradient);
// Lets the user pick a colour (with alpha) in the colour dialog. On OK the
// colour and the custom colour list (when given) take the dialog's and the
// answer is true; on Cancel both stay as they were.
bool PickColor(std::uint32_t& color, TStrings* customColors, TWinControl* parent);

} // namespace gui
