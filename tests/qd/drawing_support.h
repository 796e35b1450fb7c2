// A memory device context on a white bitmap with a known font, for pixel
// checks of the control library's drawing.
#pragma once

#include "platform/win/gdi.h"

#include <string>

struct TestSurface {
    HDC dc;
    HBITMAP bitmap;
    HFONT font = nullptr;
    int width, height;

    TestSurface(int w, int h, int font_height = -13, LONG weight = FW_NORMAL);
    ~TestSurface();
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
    void clear();
    // Rows as text: '#' for pixels of colour c, '.' for others.
    std::string dump(COLORREF c, int x0, int y0, int w, int h) const;
    // Whether any pixel of the rectangle differs from white.
    bool touched(int x0, int y0, int w, int h) const;
    bool has_color(COLORREF c) const;
    bool same_pixels(const TestSurface& other) const;
    int text_height(const wchar_t* text) const;
    int text_width(const wchar_t* text) const;
};

// A font of the surfaces' face with the given height and weight.
HFONT test_font(int height, LONG weight = FW_NORMAL);
