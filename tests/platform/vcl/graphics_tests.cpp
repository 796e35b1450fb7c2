// Canvas-level rules: colours through the system palette, font sizes,
// Frame3D's corners, and text rectangles measured with the canvas font.
#include "platform/vcl/graphics.h"
#include "platform/vcl/pngimage.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>
#include "tests/support/temp_folder.h"

namespace {

TEST(Graphics, ColorToRGBResolvesSystemColoursThroughTheSettablePalette)
{
    ui_test::ensure_application();
    // A COLORREF keeps red in its lowest byte, which is why pure red is 0x0000FF.
    EXPECT_EQ(ColorToRGB(clRed), 0x0000FFu);
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clNone), static_cast<COLORREF>(clNone)) << "not a system colour: unchanged";
    const int index = COLOR_BTNFACE;
    const COLORREF dark = RGB(10, 20, 30);
    SetSysColors(1, &index, &dark);
    EXPECT_EQ(ColorToRGB(clBtnFace), dark);
    // Filling a bitmap checks that the canvas also resolves the system colour through the changed
    // palette, and not just the conversion function.
    TBitmap bmp(2, 2);
    bmp.Canvas()->Brush()->SetColor(clBtnFace);
    bmp.Canvas()->FillRect(TRect(0, 0, 2, 2));
    EXPECT_EQ(static_cast<COLORREF>(bmp.Canvas()->Pixel(1, 1)), dark);
    // The palette is shared by the whole process. Without the reset, later tests that compare the
    // face colour would see the dark one.
    ResetSysColors();
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(240, 240, 240));
}

TEST(Graphics, FontSizeAndHeightAt96Dpi)
{
    struct Row {
        int size;
        int height;
    };
    // Heights are negative and equal the size times 96 / 72, rounded: 8 points give 10.67, so -11,
    // and 10 points give 13.33, so -13. The way back rounds too: 11 * 72 / 96 is 8.25, which reads
    // as 8.
    for (Row r : {Row{8, -11}, Row{9, -12}, Row{10, -13}, Row{12, -16}, Row{14, -19}}) {
        TFont f;
        f.SetSize(r.size);
        EXPECT_EQ(f.Height(), r.height) << r.size << " pt";
        EXPECT_EQ(f.Size(), r.size) << r.size << " pt";
    }
    TFont f;
    int changes = 0;
    f.OnChange = [&](TObject*) { ++changes; };
    f.SetStyle(TFontStyles{fsBold});
    f.SetStyle(TFontStyles{fsBold});
    EXPECT_EQ(changes, 1) << "setting the same value is no change";
}

TEST(Graphics, Frame3DGivesTheTopRightAndBottomLeftCornersToTheBottomColour)
{
    ui_test::ensure_application();
    TBitmap bmp(6, 5);
    TCanvas* c = bmp.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(TRect(0, 0, 6, 5));
    TRect r(0, 0, 6, 5);
    // The rectangle is passed by reference and comes back as the area inside the frame, so nested
    // frames can be drawn by repeating the call.
    Frame3D(c, r, clRed, clBlue, 1);
    EXPECT_EQ(r, TRect(1, 1, 5, 4)) << "the rectangle shrinks by the width";
    auto at = [&](int x, int y) { return c->Pixel(x, y); };
    EXPECT_EQ(at(0, 0), clRed);
    // Column 4 is the last pixel of the top edge in the top colour; column 5 already belongs to
    // the right edge.
    EXPECT_EQ(at(4, 0), clRed);
    EXPECT_EQ(at(5, 0), clBlue) << "top-right corner";
    EXPECT_EQ(at(0, 3), clRed);
    EXPECT_EQ(at(0, 4), clBlue) << "bottom-left corner";
    EXPECT_EQ(at(5, 4), clBlue);
    EXPECT_EQ(at(2, 2), clWhite);
}

TEST(Graphics, TextRectCalcMatchesTheMeasuredLineHeight)
{
    ui_test::ensure_application();
    TBitmap bmp(200, 100);
    TCanvas* c = bmp.Canvas();
    c->Font()->SetName(L"Tahoma");
    c->Font()->SetHeight(-11);
    TEXTMETRICW tm{};
    GetTextMetricsW(c->Handle(), &tm);
    int word = c->TextWidth(L"word");
    // The rectangle is one pixel wider than a single word, so two never fit side by side and the
    // text breaks into three lines. Its height starts at zero and is filled in by the calculation.
    TRect r(0, 0, word + 1, 0);
    std::wstring text = L"word word word";
    int h = c->TextRect(r, text, TTextFormat{tfCalcRect, tfWordBreak});
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(r.Height(), 3 * tm.tmHeight);
    EXPECT_EQ(c->TextHeight(L"x"), tm.tmHeight);
}

TEST(Graphics, PngKeepsAlphaAndDrawsBlended)
{
    ui_test::ensure_application();
    TBitmap source(2, 1);
    source.SetPixelFormat(pf32bit);
    source.SetAlphaFormat(afDefined);
    // Pixels of a 32-bit scan line are laid out as 0xAARRGGBB, so red sits in the third byte here
    // and not in the lowest as in a COLORREF.
    auto* row = static_cast<std::uint32_t*>(source.ScanLine(0));
    row[0] = 0xFFFF0000; // opaque red
    row[1] = 0x00000000; // transparent
    const lumora_test::TempFolder folder;
    const std::string path = (folder.Path() / "alpha.png").string();
    ASSERT_TRUE(source.SaveToFile(std::wstring(path.begin(), path.end())));
    TPngImage png;
    ASSERT_TRUE(png.LoadFromFile(std::wstring(path.begin(), path.end())));
    TBitmap target(2, 1);
    target.Canvas()->Brush()->SetColor(clLime);
    target.Canvas()->FillRect(TRect(0, 0, 2, 1));
    // The lime fill has to come first, since the blending takes its background from what is
    // already on the target.
    target.Canvas()->Draw(0, 0, &png);
    EXPECT_EQ(target.Canvas()->Pixel(0, 0), clRed);
    EXPECT_EQ(target.Canvas()->Pixel(1, 0), clLime) << "transparent pixels leave the background";
    // The length of 13 counts the characters of the text without its terminating zero. Data that
    // cannot be decoded is reported by the return value.
    EXPECT_FALSE(png.LoadFromData("not a picture", 13));
}

} // namespace
