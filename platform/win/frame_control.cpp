/*
 * Paints the classic faces with the calls of gdi.h: arguments are checked first, then the face
 * colour goes down, then the edge, then the arrow. The order counts, since later steps paint over
 * earlier ones. The caller's rectangle stays as it was, because the steps that shrink or shift
 * work on copies.
 */
#include "platform/win/frame_control.h"

#include "platform/win/syscolors.h"

namespace {

void fill(HDC dc, const RECT& r, int sys_color) { FillRect(dc, &r, GetSysColorBrush(sys_color)); }

// A downward arrow, centred in the rectangle, in the colour.
void draw_down_arrow(HDC dc, const RECT& r, COLORREF color)
{
    int w = r.right - r.left;
    int h = r.bottom - r.top;
    // A quarter of the shorter side: 17 by 17 gives 4, so the base runs from cx - 4 to cx + 4 and
    // the tip lies 4 rows lower.
    int half = (w < h ? w : h) / 4;
    if (half < 2)
        half = 2;
    int cx = r.left + w / 2;
    int top = r.top + (h - half) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(0, 1, color);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    HGDIOBJ old_pen = SelectObject(dc, pen);
    POINT points[3] = {{cx - half, top}, {cx + half, top}, {cx, top + half}};
    Polygon(dc, points, 3);
    // The former pen and brush go back before the deletes, so that neither new object is still
    // selected when it goes.
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    DeleteObject(pen);
    DeleteObject(brush);
}

} // namespace

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state)
{
    if (!rect || (type != DFC_SCROLL && type != DFC_BUTTON))
        return FALSE;
    // The low byte names the control and higher bits are flags: 0x0205, a pushed combo arrow,
    // passes as 0x05.
    if (type == DFC_SCROLL && (state & 0xFF) != DFCS_SCROLLCOMBOBOX)
        return FALSE;
    if (type == DFC_BUTTON && (state & 0xFF) != DFCS_BUTTONPUSH)
        return FALSE;
    RECT r = *rect;
    fill(dc, r, COLOR_BTNFACE);
    bool pushed = (state & DFCS_PUSHED) != 0;
    if (pushed && (state & DFCS_FLAT)) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        // DrawEdge shrinks the rectangle it is given; the copy keeps r whole for the arrow.
        RECT edge = r;
        DrawEdge(dc, &edge, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    }
    if (type == DFC_SCROLL) {
        RECT inner = r;
        InflateRect(&inner, -2, -2);
        if (pushed)
            OffsetRect(&inner, 1, 1);
        draw_down_arrow(dc, inner, GetSysColor((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    }
    return TRUE;
}
