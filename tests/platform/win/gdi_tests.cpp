// GDI pixel rules on a memory DC: fills, lines, pens, pattern brushes, text.
#include "platform/win/gdi.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/syscolors.h"

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>
#include <string>

namespace {

// A memory DC on a white 32-bit bitmap, with read-back of pixels.
struct Surface {
    HDC dc;
    HBITMAP bitmap;
    // A memory DC draws on the bitmap selected into it, so the selection comes before the fill.
    // The bitmap is made without initial bits, so only the fill gives the pixels a known colour.
    Surface(int w, int h)
    {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 24, nullptr);
        SelectObject(dc, bitmap);
        RECT all{0, 0, w, h};
        HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        FillRect(dc, &all, white);
    }
    ~Surface()
    {
        // The DC goes first, so that the bitmap is no longer selected when it is deleted.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    // The rows of the picture as text: '#' for pixels of colour c, '.' else.
    std::string dump(COLORREF c, int x0, int y0, int w, int h) const
    {
        // Each row ends with a line feed, the last one too, so expected pictures must do the same.
        // The text starts at (x0, y0), not at the surface's corner.
        std::string out;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x)
                out += at(x, y) == c ? '#' : '.';
            out += '\n';
        }
        return out;
    }
};

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);

// With no text at all, ETO_OPAQUE turns the call into a plain fill in the background colour,
// without a brush. Right and bottom are exclusive: the rectangle 2, 3, 7, 8 covers x 2 to 6 and y
// 3 to 7.
TEST(Gdi, OpaqueTextFillCoversExactlyTheRectangle)
{
    Surface s(12, 10);
    SetBkColor(s.dc, red);
    RECT r{2, 3, 7, 8};
    ExtTextOutW(s.dc, 0, 0, ETO_OPAQUE, &r, L"", 0, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            bool inside = x >= 2 && x < 7 && y >= 3 && y < 8;
            EXPECT_EQ(s.at(x, y), inside ? red : white) << "pixel " << x << "," << y;
        }
}

// The end that is left out depends on the direction: from 1 to 5 the pixel at 5 stays white, from
// 5 to 1 the pixel at 1 does. Chained lines thus never paint a joint twice, which matters for
// drawing with XOR.
TEST(Gdi, LinesLeaveOutTheirEndPixel)
{
    struct Case {
        const char* name;
        POINT from, to;
        std::string picture;
    };
    const Case cases[] = {
        {"right", {1, 1}, {5, 1}, ".......\n.####..\n.......\n"},
        {"left", {5, 1}, {1, 1}, ".......\n..####.\n.......\n"},
        {"down", {3, 0}, {3, 3}, "...#...\n...#...\n...#...\n"},
        {"diagonal", {0, 0}, {3, 3}, "#......\n.#.....\n..#....\n"},
    };
    for (const Case& c : cases) {
        // A fresh surface for every case, as the picture is compared whole.
        Surface s(7, 3);
        HPEN pen = CreatePen(PS_SOLID, 1, red);
        SelectObject(s.dc, pen);
        MoveToEx(s.dc, c.from.x, c.from.y, nullptr);
        LineTo(s.dc, c.to.x, c.to.y);
        EXPECT_EQ(s.dump(red, 0, 0, 7, 3), c.picture) << c.name;
        POINT pos{};
        // The position moves to the given end point although its pixel was not drawn; the next
        // LineTo starts there.
        GetCurrentPositionEx(s.dc, &pos);
        EXPECT_EQ(pos.x, c.to.x) << c.name;
        // The stock pen takes the place of the test's pen, so that the latter is no longer in use
        // when deleted.
        SelectObject(s.dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    }
}

TEST(Gdi, DottedPenDrawsEveryOtherPixelAndXorPenUndoesItself)
{
    Surface s(10, 2);
    LOGBRUSH lb;
    lb.lbColor = red;
    HPEN dotted = ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &lb, 0, nullptr);
    SelectObject(s.dc, dotted);
    // In transparent mode the gaps between the dots are left alone; opaque mode would fill them
    // with the background colour.
    SetBkMode(s.dc, TRANSPARENT);
    MoveToEx(s.dc, 0, 0, nullptr);
    // The line covers x 0 to 8 and paints the even ones, five dots in all. Pixel 9 is the end
    // point and stays white.
    LineTo(s.dc, 9, 0);
    EXPECT_EQ(s.dump(red, 0, 0, 10, 1), "#.#.#.#.#.\n");

    HPEN solid = CreatePen(PS_SOLID, 1, RGB(0, 255, 255));
    SelectObject(s.dc, solid);
    // From here the pen is combined with what is already there: white FFFFFF xor cyan 00FFFF gives
    // FF0000, and doing it again gives FFFFFF back.
    SetROP2(s.dc, R2_XORPEN);
    MoveToEx(s.dc, 0, 1, nullptr);
    LineTo(s.dc, 4, 1);
    EXPECT_EQ(s.at(0, 1), RGB(255, 0, 0)) << "white xor cyan is red";
    MoveToEx(s.dc, 0, 1, nullptr);
    LineTo(s.dc, 4, 1);
    EXPECT_EQ(s.at(0, 1), white) << "drawing twice restores the pixels";
    SelectObject(s.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dotted);
    DeleteObject(solid);
}

TEST(Gdi, RectangleKeepsRightAndBottomExclusive)
{
    Surface s(6, 5);
    HPEN pen = CreatePen(PS_SOLID, 1, red);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(s.dc, pen);
    SelectObject(s.dc, brush);
    // The outline runs through x 1 to 4 and y 1 to 3, as 5 and 4 are exclusive. That leaves two
    // pixels of row 2 for the brush.
    Rectangle(s.dc, 1, 1, 5, 4);
    EXPECT_EQ(s.dump(red, 0, 0, 6, 5), "......\n.####.\n.#..#.\n.####.\n......\n");
    EXPECT_EQ(s.at(2, 2), RGB(0, 0, 255));
    // The surface is cleared between the two shapes so that the old outline cannot show up in the
    // second picture.
    SelectObject(s.dc, GetStockObject(NULL_PEN));
    RECT clear{0, 0, 6, 5};
    FillRect(s.dc, &clear, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // With the null pen the brush covers x 1 to 3 and y 1 to 2, so the last row and column, which
    // the outline would take, stay white.
    Rectangle(s.dc, 1, 1, 5, 4);
    EXPECT_EQ(s.dump(RGB(0, 0, 255), 0, 0, 6, 5), "......\n.###..\n.###..\n......\n......\n")
        << "without a pen the shape is one pixel smaller";
    SelectObject(s.dc, GetStockObject(BLACK_PEN));
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST(Gdi, MonochromePatternBrushTilesWithTextAndBackgroundColours)
{
    // 2 x 2 pattern: black on the diagonal, white elsewhere.
    const unsigned char bits[] = {0x40, 0, 0x80, 0};
    // Each row of the bits takes two bytes, since CreateBitmap expects rows padded to 16 bits.
    HBITMAP pattern = CreateBitmap(2, 2, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(pattern);
    Surface s(6, 4);
    // A monochrome pattern has no colours of its own: its black pixels take the DC's text colour
    // and its white ones the background colour, both as set when the fill is made.
    SetTextColor(s.dc, red);
    SetBkColor(s.dc, RGB(0, 0, 255));
    RECT r{1, 1, 6, 4};
    // Inside the rectangle a pixel is red where x + y is even, so (1, 1) is red and (2, 1) is
    // blue. Row 0 and column 0 lie outside and stay white.
    FillRect(s.dc, &r, brush);
    // Tiles are aligned to the device origin, not to the rectangle.
    EXPECT_EQ(s.dump(red, 0, 0, 6, 4), "......\n.#.#.#\n..#.#.\n.#.#.#\n");
    EXPECT_EQ(s.at(2, 1), RGB(0, 0, 255));
    EXPECT_EQ(s.at(0, 0), white);
    DeleteObject(brush);
    DeleteObject(pattern);
}

TEST(Gdi, SaveRestoreClipAndOrigin)
{
    Surface s(8, 8);
    SetBkColor(s.dc, red);
    // The red background colour is set before the save and the origin and clip after it, so only
    // the latter two are undone by the restore.
    int level = SaveDC(s.dc);
    // A window origin of -2 moves the drawing by +2, so the logical point (0, 0) lands on device
    // pixel (2, 2).
    SetWindowOrgEx(s.dc, -2, -2, nullptr);
    // The clip is given in logical units: 0 to 3 becomes the device pixels 2 to 4 in both
    // directions.
    IntersectClipRect(s.dc, 0, 0, 3, 3);
    RECT probe{0, 0, 1, 1};
    EXPECT_TRUE(RectVisible(s.dc, &probe));
    RECT outside{4, 4, 5, 5};
    EXPECT_FALSE(RectVisible(s.dc, &outside));
    RECT big{0, 0, 8, 8};
    // The fill asks for 8 x 8 but only the 3 x 3 pixels inside the clip may change, which the
    // picture taken after the restore shows.
    ExtTextOutW(s.dc, 0, 0, ETO_OPAQUE, &big, L"", 0, nullptr);
    RestoreDC(s.dc, level);
    EXPECT_EQ(s.dump(red, 0, 0, 6, 6), "......\n......\n..###.\n..###.\n..###.\n......\n");
    POINT org{};
    GetWindowOrgEx(s.dc, &org);
    EXPECT_EQ(org.x, 0);
    EXPECT_TRUE(RectVisible(s.dc, &outside)) << "the clip goes with the restored state";
}

TEST(Gdi, BlockTransfersAndDrawStateModes)
{
    // A one-colour picture: a 3 x 2 black bar on white (1 bits are white).
    const unsigned char bits[] = {0x1F, 0, 0x1F, 0, 0xFF, 0};
    HBITMAP mono = CreateBitmap(8, 3, 1, 1, bits);
    HDC source = CreateCompatibleDC(nullptr);
    SelectObject(source, mono);

    Surface s(10, 8);
    SetTextColor(s.dc, red);
    SetBkColor(s.dc, RGB(0, 255, 0));
    // Copying from a monochrome bitmap to a colour surface translates the two values into the
    // target DC's text and background colours. The block starts at (1, 1) and is four wide, so the
    // bar fills x 1 to 3 and x = 4 already belongs to the white part.
    BitBlt(s.dc, 1, 1, 4, 3, source, 0, 0, SRCCOPY);
    EXPECT_EQ(s.dump(red, 0, 0, 6, 5), "......\n.###..\n.###..\n......\n......\n")
        << "black source pixels take the text colour";
    EXPECT_EQ(s.at(4, 1), RGB(0, 255, 0)) << "white ones the background colour";

    Surface d(10, 8);
    // A width and height of 0 leave the size to the bitmap. The disabled look draws the bar twice,
    // in the highlight colour one pixel down and right and in the shadow colour at (2, 2) on top.
    DrawStateW(d.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(mono), 0, 2, 2, 0, 0, DST_BITMAP | DSS_DISABLED);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    EXPECT_EQ(d.dump(shadow, 0, 0, 7, 6), ".......\n.......\n..###..\n..###..\n.......\n.......\n");
    // The shifted bar covers x 3 to 5 and y 3 to 4, so its corner (5, 4) sticks out from under the
    // shadow bar, which ends at (4, 3).
    EXPECT_EQ(d.at(5, 4), GetSysColor(COLOR_BTNHIGHLIGHT)) << "the embossed edge lies one pixel down and right";
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    // In this mode the brush colours the black pixels. The bar starts at (6, 5) and is three wide,
    // so x = 9 is the first pixel to its right.
    DrawStateW(d.dc, blue, nullptr, reinterpret_cast<LPARAM>(mono), 0, 6, 5, 0, 0, DST_BITMAP | DSS_MONO);
    EXPECT_EQ(d.at(6, 5), RGB(0, 0, 255));
    EXPECT_EQ(d.at(9, 5), white) << "white pixels are not drawn";
    DeleteObject(blue);
    // The source DC is deleted before the bitmap that is still selected into it.
    DeleteDC(source);
    DeleteObject(mono);
}

// Holds a surface with a font selected. Expected widths are measured with that same font, so the
// checks do not depend on which font the system puts in Tahoma's place.
struct TextFixture : ::testing::Test {
    Surface s{300, 200};
    HFONT font = nullptr;
    TEXTMETRICW tm{};
    void SetUp() override
    {
        LOGFONTW lf;
        // A negative height asks for 11 pixels of character height without the internal leading,
        // so the full line height may be larger.
        lf.lfHeight = -11;
        wcscpy(lf.lfFaceName, L"Tahoma");
        font = CreateFontIndirectW(&lf);
        SelectObject(s.dc, font);
        // The metrics belong to the font selected at this moment, so this follows SelectObject.
        GetTextMetricsW(s.dc, &tm);
    }
    void TearDown() override
    {
        SelectObject(s.dc, GetStockObject(DEFAULT_GUI_FONT));
        DeleteObject(font);
    }
    // Measures the text as a single run. Ampersands count as ordinary characters here, unlike in
    // DrawTextW, which lets the prefix cases compare "&File" with "File".
    int width(const std::wstring& t)
    {
        SIZE sz{};
        GetTextExtentPoint32W(s.dc, t.c_str(), static_cast<int>(t.size()), &sz);
        return sz.cx;
    }
};

TEST_F(TextFixture, MetricsComeFromTheFont)
{
    EXPECT_GE(tm.tmHeight, 11);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // What the line height has beyond the 11 pixels asked for is the internal leading.
    EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
    EXPECT_GT(width(L"WWW"), width(L"iii"));
}

TEST_F(TextFixture, CalcRectMeasuresLinesAndWordBreaks)
{
    const int h = tm.tmHeight;
    const int word = width(L"alpha");
    struct Case {
        const char* name;
        std::wstring text;
        int width;
        UINT format;
        int lines;
        int right; // expected width of the measured rectangle, -1: not checked
    };
    // Lines break at blanks, and a blank at the break adds no width: with room for one word plus 2
    // pixels, three words give three lines, each as wide as the word alone. A word too long for
    // the line stays whole and widens the rectangle, unless DT_EDITCONTROL allows a cut: 300
    // letters at 10 per line then make 30 lines. Empty text has no lines and no width.
    const Case cases[] = {
        {"one line", L"alpha beta", 500, 0, 1, width(L"alpha beta")},
        {"line feeds", L"alpha\nbeta\r\ngamma", 500, 0, 3, width(L"gamma")},
        {"single line ignores feeds", L"a\nb", 500, DT_SINGLELINE, 1, -1},
        {"wraps at blanks", L"alpha alpha alpha", word + 2, DT_WORDBREAK, 3, word},
        {"two per line", L"alpha alpha alpha alpha", width(L"alpha alpha") + 1, DT_WORDBREAK, 2,
         width(L"alpha alpha")},
        {"long word stays whole", L"alphaalphaalpha", word, DT_WORDBREAK, 1, width(L"alphaalphaalpha")},
        {"edit control breaks long word", L"alphaalphaalpha", word, DT_WORDBREAK | DT_EDITCONTROL, 3, -1},
        {"a long word after a blank starts the next line", L"ab alphaalphaalpha", word, DT_WORDBREAK, 2,
         width(L"alphaalphaalpha")},
        {"edit control breaks at the blank first", L"ab alphaalphaalpha", word, DT_WORDBREAK | DT_EDITCONTROL, 4, -1},
        {"very long word stays whole", std::wstring(300, L'x'), word, DT_WORDBREAK, 1,
         width(std::wstring(300, L'x'))},
        {"edit control cuts a very long word", std::wstring(300, L'x'), width(std::wstring(10, L'x')),
         DT_WORDBREAK | DT_EDITCONTROL, 30, width(std::wstring(10, L'x'))},
        {"blanks after a break are dropped", L"alpha     alpha", word, DT_WORDBREAK, 2, word},
        {"prefix removed", L"&File", 500, 0, 1, width(L"File")},
        {"double ampersand", L"a&&b", 500, 0, 1, width(L"a&b")},
        {"no prefix keeps it", L"&File", 500, DT_NOPREFIX, 1, width(L"&File")},
        {"empty", L"", 500, DT_WORDBREAK, 0, 0},
    };
    for (const Case& c : cases) {
        // The rectangle starts with no height and away from the origin, so a result taken from
        // absolute coordinates would be noticed.
        RECT r{10, 20, 10 + c.width, 20};
        // DT_CALCRECT only measures: it moves the right and bottom edges and draws nothing. The
        // return value is the height of the text, which must agree with the rectangle.
        int got = DrawTextW(s.dc, c.text.c_str(), -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(got, c.lines * h) << c.name;
        EXPECT_EQ(r.bottom - r.top, c.lines * h) << c.name;
        if (c.right >= 0) {
            EXPECT_EQ(r.right - r.left, c.right) << c.name;
        }
    }
}

TEST_F(TextFixture, WordWrapDrawsLinesOneLineHeightApart)
{
    // There is room for one word and 4 pixels more, so the second word has to go to the next line.
    RECT r{0, 0, width(L"alpha") + 4, 200};
    SetBkMode(s.dc, TRANSPARENT);
    SetTextColor(s.dc, RGB(0, 0, 0));
    DrawTextW(s.dc, L"alpha alpha", -1, &r, DT_WORDBREAK);
    // Any pixel that is not white counts, so smoothed edges of letters are found as well as solid
    // ones.
    auto row_has_ink = [&](int y) {
        for (int x = 0; x < 100; ++x)
            if (s.at(x, y) != white)
                return true;
        return false;
    };
    int first = -1, second = -1;
    // Both lines hold the same word, so their topmost ink lies equally deep within the line. The
    // search for the second starts a full line height below the first ink, which skips the
    // remaining rows of the first line.
    for (int y = 0; y < 60; ++y)
        if (row_has_ink(y)) {
            if (first < 0)
                first = y;
            else if (y >= first + tm.tmHeight && second < 0)
                second = y;
        }
    ASSERT_GE(first, 0);
    EXPECT_EQ(second - first, tm.tmHeight) << "the second line starts one line height lower";
    // A row just under two line heights must be empty, so there is no third line.
    EXPECT_FALSE(row_has_ink(2 * tm.tmHeight + 2));
}

TEST_F(TextFixture, EndEllipsisAndAlignment)
{
    // In opaque mode the box behind the text is painted red, which makes its extent readable
    // without looking at the shapes of the letters.
    SetBkMode(s.dc, OPAQUE);
    SetBkColor(s.dc, red);
    int w = width(L"abc");
    RECT right{0, 0, 100, 20};
    DrawTextW(s.dc, L"abc", -1, &right, DT_RIGHT | DT_SINGLELINE);
    // The opaque line box lies at the right edge.
    EXPECT_EQ(s.at(99, 1), red);
    // Text of width w aligned to a right edge of 100 covers x from 100 - w to 99, so the pixel
    // before that is still white.
    EXPECT_EQ(s.at(99 - w, 1), white);
    EXPECT_EQ(s.at(100 - w, 1), red);

    // The room is one pixel short of six letters, so eight letters cannot fit and must be
    // shortened.
    RECT narrow{0, 40, width(L"abcdef") - 1, 60};
    RECT cut = narrow;
    DrawTextW(s.dc, L"abcdefgh", -1, &cut, DT_SINGLELINE | DT_END_ELLIPSIS);
    // Ends up one past the last red pixel of row 41. The search runs over the whole surface, so a
    // box that went beyond the rectangle would be seen.
    int ink = 0;
    for (int x = 0; x < 300; ++x)
        if (s.at(x, 41) == red)
            ink = x + 1;
    EXPECT_LE(ink, narrow.right) << "the shortened text fits";
    EXPECT_GT(ink, 0);
}

} // namespace

// A pen deleted while selected and then handed back by SelectObject stays
// usable: callers routinely put the old object back.
TEST(GdiObjects, AnObjectHandedBackAfterItsDeletionCanBeSelectedAgain)
{
    Surface surface(8, 8);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    SelectObject(surface.dc, red);
    // The DC still uses the pen, so the call succeeds but the pen must stay alive until it is no
    // longer needed.
    EXPECT_TRUE(DeleteObject(red)) << "deferred while selected";
    // Replacing the deleted pen still returns its handle, and the line after next selects it
    // again. If the pen were destroyed at this point, that handle would be stale.
    HGDIOBJ old = SelectObject(surface.dc, blue);
    ASSERT_EQ(old, red);
    SelectObject(surface.dc, old);
    EXPECT_EQ(GetCurrentObject(surface.dc, OBJ_PEN), red);
    MoveToEx(surface.dc, 0, 2, nullptr);
    // Drawing shows that the pen itself still works, not only that its handle is remembered.
    LineTo(surface.dc, 8, 2);
    EXPECT_EQ(surface.at(3, 2), RGB(255, 0, 0));
    SelectObject(surface.dc, GetStockObject(BLACK_PEN));
    DeleteObject(blue);

    // The way a canvas changes its pen (delete the selected one, select the
    // next) keeps at most one deleted pen alive, not one per change.
    for (int i = 0; i < 1000; ++i) {
        // The first pass meets the stock black pen, for which DeleteObject does no harm. Every
        // later pass deletes the pen made by the pass before, while it is still selected.
        HGDIOBJ current = GetCurrentObject(surface.dc, OBJ_PEN);
        DeleteObject(current);
        // The remainder keeps the red part within one byte.
        SelectObject(surface.dc, CreatePen(PS_SOLID, 1, RGB(i % 256, 0, 0)));
    }
    // SelectObject returns the last pen of the loop, which is then deleted while no longer
    // selected.
    DeleteObject(SelectObject(surface.dc, GetStockObject(BLACK_PEN)));
}

// A polygon fills its inside with every brush kind that a rectangle fills
// with: hatches in both background modes and pattern bitmaps.
TEST(Gdi, PolygonFillsWithTheBrushesOfRectangle)
{
    const unsigned char bits[] = {0x40, 0, 0x80, 0};
    HBITMAP pattern = CreateBitmap(2, 2, 1, 1, bits);
    // Each brush is made once, serves both surfaces, and is deleted at the end of its pass.
    struct Case {
        const char* name;
        HBRUSH brush;
        int bkMode;
    } cases[] = {
        {"forward hatch, opaque", CreateHatchBrush(HS_FDIAGONAL, red), OPAQUE},
        {"forward hatch, transparent", CreateHatchBrush(HS_FDIAGONAL, red), TRANSPARENT},
        {"backward hatch, opaque", CreateHatchBrush(HS_BDIAGONAL, red), OPAQUE},
        {"pattern", CreatePatternBrush(pattern), OPAQUE},
        {"solid", CreateSolidBrush(RGB(0, 128, 0)), OPAQUE},
    };
    // A polygon's outline runs through its points, whereas a rectangle's right and bottom are
    // exclusive. The corners 18 and 12 here therefore match the 19 and 13 given to Rectangle
    // below.
    const POINT box[4] = {{1, 1}, {18, 1}, {18, 12}, {1, 12}};
    for (const Case& c : cases) {
        Surface byRect(20, 14), byPolygon(20, 14);
        for (Surface* s : {&byRect, &byPolygon}) {
            // The mode decides about the gaps of a hatch: opaque fills them with the blue
            // background colour, transparent leaves them white.
            SetBkMode(s->dc, c.bkMode);
            SetBkColor(s->dc, RGB(0, 0, 255));
            SetTextColor(s->dc, red);
            SelectObject(s->dc, GetStockObject(BLACK_PEN));
            SelectObject(s->dc, c.brush);
        }
        Rectangle(byRect.dc, 1, 1, 19, 13);
        Polygon(byPolygon.dc, box, 4);
        int filled = 0;
        // Only the inside is compared, x 2 to 17 and y 2 to 11, without the black outline.
        for (int y = 2; y < 12; ++y)
            for (int x = 2; x < 18; ++x) {
                EXPECT_EQ(byPolygon.at(x, y), byRect.at(x, y)) << c.name << " at " << x << "," << y;
                filled += byPolygon.at(x, y) != white;
            }
        // Two surfaces left blank would also be equal, so a minimum of painted pixels is asked
        // for. It is low because a transparent hatch colours just a part of the 160 pixels.
        EXPECT_GE(filled, 16) << c.name << ": the inside is filled";
        // Both DCs let go of the brush before it is deleted.
        for (Surface* s : {&byRect, &byPolygon})
            SelectObject(s->dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(c.brush);
    }
    DeleteObject(pattern);
}

// A triangle with a hatch keeps the hatch inside its outline.
TEST(Gdi, HatchedPolygonStaysInsideItsOutline)
{
    Surface s(16, 16);
    HBRUSH hatch = CreateHatchBrush(HS_FDIAGONAL, red);
    SetBkMode(s.dc, TRANSPARENT);
    // Without an outline, red pixels can come only from the hatch.
    SelectObject(s.dc, GetStockObject(NULL_PEN));
    SelectObject(s.dc, hatch);
    const POINT triangle[3] = {{0, 0}, {15, 0}, {0, 15}};
    Polygon(s.dc, triangle, 3);
    int inside = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (s.at(x, y) == red) {
                // The slanted side joins (15, 0) and (0, 15), where x + y is 15. Pixels on that
                // line are allowed, while those beyond it, from 16 on, are not.
                EXPECT_LT(x + y, 16) << x << "," << y;
                ++inside;
            }
    // The check in the loop would pass if nothing had been drawn, so some hatch pixels must have
    // been found.
    EXPECT_GT(inside, 10);
    SelectObject(s.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(hatch);
}
