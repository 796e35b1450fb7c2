// The colour stand-ins: the flat GDI+ calls, the paint canvas and the alpha
// bitmap's hatch, by their pixels and their refusals.
#include "platform/dx/alpha_bitmap.h"
#include "platform/dx/gp_paint_canvas.h"
#include "platform/win/gdiplus.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

namespace {

// A small canvas with a known background: the constructor fills the whole bitmap with one colour,
// so each pixel read later is either that fill or something the tested call painted.
struct Surface {
    TBitmap bitmap;
    explicit Surface(int w, int h, TColor fill = clBlack) : bitmap(w, h)
    {
        bitmap.Canvas()->Brush()->SetColor(fill);
        bitmap.Canvas()->FillRect(TRect(0, 0, w, h));
    }
    COLORREF at(int x, int y)
    {
        // The scan line is read as four bytes a pixel in the order blue, green, red, so red sits
        // at x * 4 + 2. Neither x nor y is checked against the bitmap.
        const auto* line = static_cast<const std::uint8_t*>(bitmap.ScanLine(y));
        return RGB(line[x * 4 + 2], line[x * 4 + 1], line[x * 4]);
    }
};

TEST(Gdiplus, BrushesBlendOverTheDeviceContextAndAreCounted)
{
    ui_test::ensure_application();
    Surface s(10, 10);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(s.bitmap.Canvas()->Handle(), &g), Ok);
    GpSolidFill* half = nullptr;
    // Alpha 0x80 is 128 of 255, so white over the black surface gives 255 * 128 / 255 = 128. The
    // check further down allows one either way for rounding.
    ASSERT_EQ(GdipCreateSolidFill(0x80FFFFFF, &half), Ok);
    EXPECT_EQ(win::GdiplusLiveObjects(), 2);
    // The filled columns are 0 to 4: x = 2 shows the blend and x = 7 must still be black.
    EXPECT_EQ(GdipFillRectangleI(g, half, 0, 0, 5, 10), Ok);
    EXPECT_EQ(GdipDeleteBrush(half), Ok);
    EXPECT_EQ(GdipDeleteGraphics(g), Ok);
    EXPECT_EQ(win::GdiplusLiveObjects(), 0);
    EXPECT_NEAR(GetRValue(s.at(2, 2)), 128, 1);
    EXPECT_EQ(s.at(7, 2), RGB(0, 0, 0));
}

TEST(Gdiplus, PresetBlendNeedsAscendingEndsAtZeroAndOne)
{
    GpRect rect{0, 0, 10, 1};
    GpLineGradient* brush = nullptr;
    ASSERT_EQ(GdipCreateLineBrushFromRectI(&rect, 0, 0, LinearGradientModeHorizontal, WrapModeTile, &brush), Ok);
    ARGB colors[2] = {0xFFFF0000, 0xFF0000FF};
    // The bad positions start at 0.2 instead of 0. A count of 1 is refused too, as a single
    // position cannot be both 0 and 1.
    REAL bad[2] = {0.2f, 1.0f}, good[2] = {0.0f, 1.0f};
    EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, bad, 2), InvalidParameter);
    EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, good, 1), InvalidParameter);
    EXPECT_EQ(GdipSetLinePresetBlend(brush, colors, good, 2), Ok);
    EXPECT_EQ(GdipDeleteBrush(brush), Ok);
    EXPECT_EQ(GdipCreateLineBrushFromRectI(&rect, 0, 0, LinearGradientModeVertical, WrapModeTile, &brush),
              NotImplemented);
    EXPECT_EQ(GdipCreateFromHDC(nullptr, nullptr), InvalidParameter);
    // One brush was created and deleted, so zero here also shows that the refused calls left no
    // object behind.
    EXPECT_EQ(win::GdiplusLiveObjects(), 0);
}

TEST(PaintCanvas, RectangleFramesItsEdgePixelsAndFillsInside)
{
    ui_test::ensure_application();
    Surface s(8, 8);
    TdxGPPaintCanvas canvas;
    canvas.BeginPaint(s.bitmap.Canvas()->Handle(), TRect(0, 0, 8, 8));
    // Right and bottom are exclusive: the frame lies on columns and rows 1 and 6, the fill covers
    // 2 to 5, and pixels 0 and 7 keep the black background.
    canvas.Rectangle(TRect(1, 1, 7, 7), clRed, clLime, 1, 255, 255);
    canvas.EndPaint();
    canvas.EndPaint(); // twice is harmless
    EXPECT_EQ(s.at(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(s.at(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(s.at(6, 6), RGB(255, 0, 0));
    EXPECT_EQ(s.at(6, 3), RGB(255, 0, 0));
    EXPECT_EQ(s.at(3, 3), RGB(0, 255, 0));
    EXPECT_EQ(s.at(7, 7), RGB(0, 0, 0));
    EXPECT_EQ(win::GdiplusLiveObjects(), 0);
}

TEST(AlphaBitmap, HatchBlendsEachSquareAtItsOwnOpacity)
{
    ui_test::ensure_application();
    TcxAlphaBitmap bitmap(6, 6);
    bitmap.Canvas()->Brush()->SetColor(clBlack);
    bitmap.Canvas()->FillRect(bitmap.ClientRect());
    // A step of 3 cuts the 6 by 6 bitmap into four squares. Those at (0, 0) and (3, 3) take white
    // at 255; the other two take red at 51, which over black gives 255 * 51 / 255 = 51.
    bitmap.DrawHatch(bitmap.ClientRect(), clWhite, clRed, 3, 255, 51);
    auto at = [&bitmap](int x, int y) {
        const auto* line = static_cast<const std::uint8_t*>(bitmap.ScanLine(y));
        return RGB(line[x * 4 + 2], line[x * 4 + 1], line[x * 4]);
    };
    EXPECT_EQ(at(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(at(5, 5), RGB(255, 255, 255));
    EXPECT_EQ(at(3, 0), RGB(51, 0, 0));
    EXPECT_EQ(at(0, 3), RGB(51, 0, 0));
    bitmap.DrawHatch(bitmap.ClientRect(), clWhite, clRed, 0, 255, 255); // no step: nothing
    // The refused call asked for full opacity, so had it painted this pixel, the faint red of 51
    // would have become full white or full red.
    EXPECT_EQ(at(3, 0), RGB(51, 0, 0));
}

} // namespace
