/*
 * Draws into a 24-bit memory bitmap and reads it back pixel by pixel, so that drawing results can
 * be compared exactly. The constructor selects the bitmap and the font into one device context,
 * which fills, text measurements and pixel reads then share. Selecting another font into it
 * therefore changes what the text measurements return.
 */
#include "tests/qd/drawing_support.h"

#include <cwchar>

HFONT test_font(int height, LONG weight)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // Copies at most one character less than the array holds; lf starts zeroed, so the name stays
    // terminated.
    std::wcsncpy(lf.lfFaceName, L"DejaVu Sans", LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

TestSurface::TestSurface(int w, int h, int font_height, LONG weight) : width(w), height(h)
{
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateBitmap(w, h, 1, 24, nullptr);
    SelectObject(dc, bitmap);
    font = test_font(font_height, weight);
    SelectObject(dc, font);
    clear();
}

TestSurface::~TestSurface()
{
    // The device context goes first, because the bitmap and font are still selected into it and
    // GDI does not delete a selected bitmap.
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(font);
}

void TestSurface::clear()
{
    RECT all{0, 0, width, height};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

std::string TestSurface::dump(COLORREF c, int x0, int y0, int w, int h) const
{
    std::string out;
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x)
            out += at(x, y) == c ? '#' : '.';
        out += '\n';
    }
    return out;
}

bool TestSurface::touched(int x0, int y0, int w, int h) const
{
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (at(x, y) != 0xFFFFFF)
                return true;
    return false;
}

bool TestSurface::has_color(COLORREF c) const
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y) == c)
                return true;
    return false;
}

bool TestSurface::same_pixels(const TestSurface& other) const
{
    // Walks this surface's size, so the other one must be at least as large.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (at(x, y) != other.at(x, y))
                return false;
    return true;
}

int TestSurface::text_height(const wchar_t* text) const
{
    SIZE s{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &s);
    return s.cy;
}

int TestSurface::text_width(const wchar_t* text) const
{
    SIZE s{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::wcslen(text)), &s);
    return s.cx;
}
