/*
 * Paints a two-colour checkerboard into the bitmap, blending each pixel's blue, green and red by
 * the opacity of its square. The fourth byte stays as it was.
 */
#include "platform/dx/alpha_bitmap.h"

#include <algorithm>

namespace {

// Integer blend that adds 127 to round to the nearest value: source 200 over target 100 at alpha
// 128 gives 38427 / 255 = 150.
std::uint8_t over(int source, int target, int alpha)
{
    return static_cast<std::uint8_t>((source * alpha + target * (255 - alpha) + 127) / 255);
}

} // namespace

TcxAlphaBitmap::TcxAlphaBitmap(int width, int height) : TBitmap(width, height) {}

void TcxAlphaBitmap::DrawHatch(const TRect& rect, TColor color1, TColor color2, int step, std::uint8_t alpha1,
                               std::uint8_t alpha2)
{
    if (step <= 0)
        return;
    COLORREF c[2] = {ColorToRGB(color1), ColorToRGB(color2)};
    std::uint8_t a[2] = {alpha1, alpha2};
    // Clipping keeps ScanLine and the pixel offsets inside the bitmap.
    int top = std::max<int>(rect.Top, 0), bottom = std::min<int>(rect.Bottom, Height());
    int left = std::max<int>(rect.Left, 0), right = std::min<int>(rect.Right, Width());
    for (int y = top; y < bottom; ++y) {
        auto* line = static_cast<std::uint8_t*>(ScanLine(y));
        for (int x = left; x < right; ++x) {
            // Counted from the unclipped corner, so clipping doesn't shift the pattern. With step
            // 8, the pixel 9 right and 0 down gives (1 + 0) % 2 = 1, color2.
            int k = ((x - rect.Left) / step + (y - rect.Top) / step) % 2;
            std::uint8_t* px = line + x * 4; // blue, green, red, alpha
            px[0] = over(GetBValue(c[k]), px[0], a[k]);
            px[1] = over(GetGValue(c[k]), px[1], a[k]);
            px[2] = over(GetRValue(c[k]), px[2], a[k]);
        }
    }
}
