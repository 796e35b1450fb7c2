// Points, sizes and rectangles of the visual classes (GDI layout: right and
// bottom exclusive), convertible to and from the Windows records.
#pragma once

#include "platform/win/types.h"

// Plain coordinate values that work in constant expressions. The point and size types derive from
// the Windows records, while the rectangle keeps its own four edges and converts by copying.
// Nothing here puts swapped edges in order, so a rectangle can have a negative width or height.
struct TPoint : POINT {
    constexpr TPoint() = default;
    constexpr TPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr TPoint(const POINT& p) : POINT(p) {}
    constexpr bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
};

struct TSize : SIZE {
    constexpr TSize() = default;
    constexpr TSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    constexpr TSize(const SIZE& s) : SIZE(s) {}
    constexpr bool operator==(const TSize& o) const { return cx == o.cx && cy == o.cy; }
};

struct TRect {
    LONG Left = 0;
    LONG Top = 0;
    LONG Right = 0;
    LONG Bottom = 0;

    constexpr TRect() = default;
    constexpr TRect(int l, int t, int r, int b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRect(const RECT& r) : Left(r.left), Top(r.top), Right(r.right), Bottom(r.bottom) {}
    constexpr operator RECT() const { return RECT{Left, Top, Right, Bottom}; }
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    // Swapped edges count as empty too, not just a zero width or height.
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // Rect(0, 0, 10, 10) contains (9, 9) but not (10, 10), so adjoining rectangles share no point.
    constexpr bool Contains(const TPoint& p) const { return p.x >= Left && p.x < Right && p.y >= Top && p.y < Bottom; }
    constexpr TPoint TopLeft() const { return TPoint(Left, Top); }
    constexpr TPoint BottomRight() const { return TPoint(Right, Bottom); }
    constexpr void Offset(int dx, int dy)
    {
        Left += dx;
        Right += dx;
        Top += dy;
        Bottom += dy;
    }
    // Both sides move, so the width changes by twice dx. Negative values shrink without a limit:
    // -6 on edges 0 and 10 gives 6 and 4, which IsEmpty reports.
    constexpr void Inflate(int dx, int dy)
    {
        Left -= dx;
        Right += dx;
        Top -= dy;
        Bottom += dy;
    }
    constexpr bool operator==(const TRect& o) const = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect(left, top, right, bottom); }
// Takes a size where Rect takes edges: Bounds(10, 20, 30, 40) ends at right 40, bottom 60.
constexpr TRect Bounds(int left, int top, int width, int height) { return TRect(left, top, left + width, top + height); }
constexpr TPoint Point(int x, int y) { return TPoint(x, y); }
