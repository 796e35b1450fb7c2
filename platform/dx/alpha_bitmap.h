// The library's 32-bit bitmap with alpha drawing: a hatch (checkerboard) of
// two colours, each blended at its own opacity over the bitmap's pixels.
#pragma once

#include "platform/vcl/graphics.h"

#include <cstdint>

class TcxAlphaBitmap : public TBitmap {
public:
    TcxAlphaBitmap(int width, int height);

    TRect ClientRect() const { return TRect(0, 0, Width(), Height()); }
    // Squares of step pixels from the rectangle's top-left corner: color1
    // where the row and column of squares add up to an even number, color2
    // elsewhere, blended over the pixels at alpha1 and alpha2.
    void DrawHatch(const TRect& rect, TColor color1, TColor color2, int step, std::uint8_t alpha1,
                   std::uint8_t alpha2);
};
