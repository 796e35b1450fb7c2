/*
 * Gives the controls their drawing helpers: colour arithmetic, fills and lines, gradients, glyphs,
 * tree rows and cell text, and at the end two keyboard helpers. Frames, gradients and the
 * horizontal and vertical line helpers all come down to fill_device_trect, which leaves out the
 * right and bottom edge as GDI does. The pens and the tree sign bitmap are shared: they are made
 * at the first qd_drawing_init or at first use, and freed at the last qd_drawing_fini or at the
 * end of the program. Cell text goes through draw_tagged_text, which chooses between DrawTextW and
 * DrawHTML.
 */
#include "qd/drawing.h"

#include "platform/vcl/forms.h"
#include "platform/win/keyboard_layout.h"
#include "platform/win/keyboard.h"
#include "platform/win/messages.h"
#include "qd/colors.h"
#include "qd/draw_html.h"
#include "qd/smp_node.h"

#include <algorithm>
#include <cmath>

// Shared drawing objects --------------------------------------------------------

namespace {

QD_DrawingObjects drawing_objects;
// Counts the starts not yet ended. drawing_made is kept apart, because qd_drawing_objects may make
// the objects without a start.
int drawing_starts = 0;
bool drawing_made = false;

void free_drawing_objects();

struct DrawingEnd {
    ~DrawingEnd();
};

HPEN dotted_pen(COLORREF color)
{
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = color;
    return ExtCreatePen(PS_GEOMETRIC | PS_DOT, 1, &brush, 0, nullptr);
}

// Two 9 x 9 boxes outlined in silver: a plus on the left, a minus on the right.
TBitmap* make_sign_bitmap()
{
    TBitmap* bitmap = new TBitmap(18, 9);
    HDC dc = bitmap->Canvas()->Handle();
    fill_device_rect(dc, 0, 0, 18, 9, clWhite);
    for (int box = 0; box < 2; ++box) {
        RECT r{box * 9, 0, box * 9 + 9, 9};
        draw_frame(dc, r, clSilver);
    }
    draw_hline(dc, 2, 4, 7, clGray);
    draw_vline(dc, 4, 2, 7, clGray);
    draw_hline(dc, 11, 4, 16, clGray);
    return bitmap;
}

// May run again after the objects were freed. The static guard is built just the first time, and
// its test of drawing_made keeps it right in both states.
void make_drawing_objects()
{
    QD_DrawingObjects& o = drawing_objects;
    o.dotted_light_pen = dotted_pen(0x00C0C0C0);
    o.solid_gray_pen = CreatePen(PS_SOLID, 1, 0x00808080);
    // Stock objects belong to the system, so free_drawing_objects does not delete them.
    o.black_pen = GetStockObject(BLACK_PEN);
    o.white_brush = GetStockObject(WHITE_BRUSH);
    o.dotted_dark_pen = dotted_pen(0x00808080);
    o.dotted_focus_pen = dotted_pen(shift_color(0x0042AEFE, -10));
    o.sign_bitmap = make_sign_bitmap();
    drawing_made = true;
    // Objects made at first use, without a start, go with the program or
    // the library that carries them. Made after the stock objects, so that
    // it ends before them.
    static const DrawingEnd end;
}

void free_drawing_objects()
{
    QD_DrawingObjects& o = drawing_objects;
    DeleteObject(o.dotted_light_pen);
    DeleteObject(o.solid_gray_pen);
    DeleteObject(o.dotted_dark_pen);
    DeleteObject(o.dotted_focus_pen);
    delete o.sign_bitmap;
    o = QD_DrawingObjects();
    drawing_made = false;
}

DrawingEnd::~DrawingEnd()
{
    if (drawing_made)
        free_drawing_objects();
}

// Checks just the side the change can cross: 250 + 10 is cut to 255, 5 - 10 is raised to 0.
// Without it the cast to BYTE in channels would wrap 260 to 4.
int clamp_channel(int value, int delta)
{
    if (delta < 0)
        return std::max(value, 0);
    return std::min(value, 255);
}

COLORREF channels(int r, int g, int b, int delta)
{
    return RGB(static_cast<BYTE>(clamp_channel(r, delta)), static_cast<BYTE>(clamp_channel(g, delta)),
               static_cast<BYTE>(clamp_channel(b, delta)));
}

} // namespace

void qd_drawing_init()
{
    if (drawing_starts++ == 0 && !drawing_made)
        make_drawing_objects();
}

void qd_drawing_fini()
{
    if (drawing_starts == 0)
        return;
    if (--drawing_starts == 0 && drawing_made)
        free_drawing_objects();
}

const QD_DrawingObjects& qd_drawing_objects()
{
    if (!drawing_made)
        make_drawing_objects();
    return drawing_objects;
}

UTF_Text::UTF_Text(const std::wstring& source)
{
    // The mark decides between DrawHTML and plain DrawTextW in draw_tagged_text, and is not itself
    // drawn.
    if (!source.empty() && source[0] == UTF_TEXT_MARK) {
        tagged = true;
        text = source.substr(1);
    } else {
        text = source;
    }
}

// Colour arithmetic ---------------------------------------------------------------

COLORREF shift_color(TColor color, int delta)
{
    const COLORREF c = ColorToRGB(color);
    return channels(GetRValue(c) + delta, GetGValue(c) + delta, GetBValue(c) + delta, delta);
}

COLORREF lighten_color(TColor color, int percent)
{
    const COLORREF c = ColorToRGB(color);
    // Moves each channel the given part of the way to white: 100 at 40 percent gives 100 + 40 *
    // 155 / 100 = 162. A negative percentage darkens, and the -1 passed on then selects the lower
    // limit.
    auto lift = [percent](int v) { return v + percent * (255 - v) / 100; };
    return channels(lift(GetRValue(c)), lift(GetGValue(c)), lift(GetBValue(c)), percent <= 0 ? -1 : 0);
}

COLORREF mix_colors(TColor a, TColor b, int delta)
{
    const COLORREF ca = ColorToRGB(a), cb = ColorToRGB(b);
    return channels((GetRValue(ca) + GetRValue(cb)) / 2 + delta, (GetGValue(ca) + GetGValue(cb)) / 2 + delta,
                    (GetBValue(ca) + GetBValue(cb)) / 2 + delta, delta);
}

COLORREF swap_red_blue(TColor color)
{
    const COLORREF c = ColorToRGB(color);
    return RGB(GetBValue(c), GetGValue(c), GetRValue(c));
}

// Fills and lines -----------------------------------------------------------------

void fill_device_trect(HDC dc, const RECT& rect, TColor color)
{
    // An empty opaque text output fills the rectangle without a brush. The context's background
    // colour stays changed afterwards.
    SetBkColor(dc, ColorToRGB(color));
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, L"", 0, nullptr);
}

void fill_device_rect(HDC dc, int left, int top, int right, int bottom, TColor color)
{
    const RECT r{left, top, right, bottom};
    fill_device_trect(dc, r, color);
}

void fill_canvas_rect(TCanvas* canvas, const TRect& rect, TColor color)
{
    fill_device_rect(canvas->Handle(), rect.Left, rect.Top, rect.Right, rect.Bottom, color);
}

void draw_hline(HDC dc, int x1, int y, int x2, TColor color) { fill_device_rect(dc, x1, y, x2, y + 1, color); }

void draw_vline(HDC dc, int x, int y1, int y2, TColor color) { fill_device_rect(dc, x, y1, x + 1, y2, color); }

void draw_canvas_hline(TCanvas* canvas, int x1, int y, int x2, TColor color)
{
    draw_hline(canvas->Handle(), x1, y, x2, color);
}

void draw_canvas_vline(TCanvas* canvas, int x, int y1, int y2, TColor color)
{
    draw_vline(canvas->Handle(), x, y1, y2, color);
}

void draw_frame(HDC dc, const RECT& rect, TColor color)
{
    draw_hline(dc, rect.left, rect.top, rect.right, color);
    draw_hline(dc, rect.left, rect.bottom - 1, rect.right, color);
    draw_vline(dc, rect.left, rect.top, rect.bottom, color);
    draw_vline(dc, rect.right - 1, rect.top, rect.bottom, color);
}

void draw_diamond(HDC dc, int x, int y, int h)
{
    const POINT points[4] = {{x - h, y}, {x, y - h}, {x + h, y}, {x, y + h}};
    Polygon(dc, points, 4);
}

void draw_arrow_head(HDC dc, int x1, int y1, int x2, int y2, int size)
{
    // Without a direction the division by length below would be by 0.
    if (x1 == x2 && y1 == y2)
        return;
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double ux = dx / length, uy = dy / length;
    // The base lies size / 3 behind the tip and reaches size / 6 to each side. From 0, 0 to 30, 0
    // with size 12 the corners are 30, 0 and 26, 2 and 26, -2.
    const double bx = x2 - ux * size / 3.0, by = y2 - uy * size / 3.0;
    const double px = -uy * size / 6.0, py = ux * size / 6.0;
    const POINT points[3] = {{x2, y2},
                             {static_cast<LONG>(bx + px), static_cast<LONG>(by + py)},
                             {static_cast<LONG>(bx - px), static_cast<LONG>(by - py)}};
    Polygon(dc, points, 3);
}

// Gradients and frames ------------------------------------------------------------

void draw_vertical_gradient(HDC dc, const RECT& rect, TColor from, TColor to)
{
    const COLORREF a = ColorToRGB(from), b = ColorToRGB(to);
    if (a == b) {
        fill_device_trect(dc, rect, static_cast<TColor>(a));
        return;
    }
    constexpr int steps = 14; // fifteen bands, the last one empty
    const double band = (rect.bottom - rect.top) / static_cast<double>(steps);
    const double sr = (GetRValue(b) - GetRValue(a)) / static_cast<double>(steps);
    const double sg = (GetGValue(b) - GetGValue(a)) / static_cast<double>(steps);
    const double sb = (GetBValue(b) - GetBValue(a)) / static_cast<double>(steps);
    for (int i = 0; i <= steps; ++i) {
        // Fourteen bands show, so the end colour is not quite reached: red from 0 to 140 rises by
        // 10 and ends at 130.
        const COLORREF c = RGB(static_cast<BYTE>(static_cast<int>(GetRValue(a) + i * sr)),
                               static_cast<BYTE>(static_cast<int>(GetGValue(a) + i * sg)),
                               static_cast<BYTE>(static_cast<int>(GetBValue(a) + i * sb)));
        const int top = static_cast<int>(rect.top + i * band);
        const int bottom = std::min(static_cast<int>(rect.top + (i + 1) * band), static_cast<int>(rect.bottom));
        fill_device_rect(dc, rect.left, top, rect.right, bottom, static_cast<TColor>(c));
    }
}

void draw_split_gradient(TCanvas* canvas, const TRect& rect, TColor a, TColor b, TColor c)
{
    HDC dc = canvas->Handle();
    const int mid = (rect.Top + rect.Bottom) / 2;
    draw_vertical_gradient(dc, RECT{rect.Left, rect.Top, rect.Right, mid}, a, c);
    draw_vertical_gradient(dc, RECT{rect.Left, mid, rect.Right, rect.Bottom}, b, c);
}

void draw_3d_frame(HDC dc, const RECT& rect, const QD_Colors* colors, bool raised)
{
    if (raised) {
        draw_hline(dc, rect.left, rect.top, rect.right, colors->HeaderBorderHi());
        draw_vline(dc, rect.left, rect.top, rect.bottom, colors->HeaderBorderHi());
        draw_hline(dc, rect.left, rect.bottom - 1, rect.right, colors->HeaderBorderLo());
        draw_vline(dc, rect.right - 1, rect.top, rect.bottom, colors->HeaderBorderLo());
    } else {
        draw_hline(dc, rect.left, rect.bottom - 1, rect.right + 1, colors->LineColor());
        draw_vline(dc, rect.right - 1, rect.top, rect.bottom, colors->LineColor());
    }
}

void draw_menu_glyph(TCanvas* canvas, const TRect& rect, int offset)
{
    const int x = (rect.Left + rect.Right) / 2 + offset;
    const int y = (rect.Top + rect.Bottom) / 2 + offset;
    auto path = [canvas](std::initializer_list<TPoint> points) {
        auto p = points.begin();
        canvas->MoveTo(p->x, p->y);
        for (++p; p != points.end(); ++p)
            canvas->LineTo(p->x, p->y);
    };
    path({{x - 2, y + 3}, {x - 5, y + 3}, {x - 5, y - 4}, {x + 3, y - 4}, {x + 3, y + 1}});
    path({{x - 1, y - 4}, {x - 1, y + 1}});
    path({{x - 5, y - 2}, {x + 3, y - 2}});
    path({{x, y + 2}, {x + 4, y + 2}, {x + 2, y + 4}, {x + 1, y + 3}, {x + 3, y + 3}});
}

void draw_menu_glyph_button(TCanvas* canvas, const TRect& rect, bool pressed, const QD_Colors* colors)
{
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    if (pressed)
        draw_vertical_gradient(canvas->Handle(), r, colors->GradientLo(), colors->GradientHi());
    else
        draw_vertical_gradient(canvas->Handle(), r, colors->GradientHi(), colors->GradientLo());
    canvas->Pen()->SetColor(clBlack);
    draw_menu_glyph(canvas, rect, pressed ? 1 : 0);
    draw_3d_frame(canvas->Handle(), r, colors, true);
    // The pen is left silver, whatever colour it had before.
    canvas->Pen()->SetColor(clSilver);
}

// Tree rows -----------------------------------------------------------------------

namespace {

bool shows_children(const Smp_Node* node) { return node->first_child && !node->is_not_expandable(); }

void line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

} // namespace

// Each level adds 10 pixels. Two levels below the base the indent is 2 * 10 + 16 = 36, or 30
// without the sign's extra 6. A base node that shows no children gets 0.
int tree_node_indent(const Smp_Node* node, int base_depth, bool with_sign)
{
    if (node->depth == base_depth && !shows_children(node))
        return 0;
    return (node->depth - base_depth) * 10 + 16 - (with_sign ? 0 : 6);
}

bool tree_sign_hit(const Smp_Node* node, int base_depth, int x)
{
    const int indent = tree_node_indent(node, base_depth, true);
    // For an indent of 36 this takes x from 19 to 35, the sign's 9 pixels at 23 to 31 with 4 more
    // on either side.
    return indent - 18 < x && x < indent;
}

void draw_tree_sign(HDC dc, const RECT& rect, bool expanded)
{
    TBitmap* signs = qd_drawing_objects().sign_bitmap;
    BitBlt(dc, rect.left, rect.top, 9, 9, signs->Canvas()->Handle(), expanded ? 9 : 0, 0, SRCCOPY);
}

// Draws one row's share of the tree lines, so it has to work out which of them pass on into the
// row below. The column that joins a node to its parent lies at x - 13, which is the parent's own
// x - 3, so the pieces of neighbouring rows meet.
void draw_tree_lines(HDC dc, Smp_Node* node, Smp_Node* next, int bottom, int /*right*/, int top, int left,
                     Smp_Node* root, bool hide_root_lines, int dy, bool dark)
{
    if (!node)
        return;
    const int base = root ? root->depth : 0;
    Smp_Node* parent = node->parent;
    SIZE text{};
    GetTextExtentPoint32W(dc, L"Wy", 2, &text);
    // The text begins 2 pixels below the row's top, as in draw_cell_text; its height is taken with
    // the font selected in dc.
    const int ymid = dy + top + text.cy / 2 + 2;
    const int x = left + tree_node_indent(node, base, false);
    const QD_DrawingObjects& objects = qd_drawing_objects();
    HGDIOBJ old_pen = SelectObject(dc, dark ? objects.dotted_dark_pen : objects.dotted_light_pen);
    const bool root_hidden = hide_root_lines && node == root;

    if (!shows_children(node)) {
        if (!root_hidden && node->depth > base) {
            line(dc, x + 6, ymid, x - 13, ymid);
            // The column runs through the whole row when a sibling follows, else it ends at the
            // middle. LineTo leaves out its end point, so top - 1 is needed to reach the top row
            // of pixels.
            if (!parent || (node != parent->last_child && next && next->parent == parent))
                line(dc, x - 13, top, x - 13, bottom);
            else
                line(dc, x - 13, ymid, x - 13, top - 1);
        }
    } else {
        const RECT sign{x - 7, ymid - 4, x + 2, ymid + 5};
        draw_tree_sign(dc, sign, node->is_expanded());
        line(dc, x + 7, ymid, x + 1, ymid);
        if (parent && !root_hidden && node->depth > base) {
            line(dc, x - 9, ymid, x - 13, ymid);
            if (node == parent->last_child)
                LineTo(dc, x - 13, top - 1);
            else
                line(dc, x - 13, top, x - 13, bottom);
        }
        // Starts the children's column below the sign when the next row holds a child of this
        // node.
        if (node->is_expanded() && next && next->parent == node)
            line(dc, x - 3, ymid + 5, x - 3, bottom);
    }

    if (parent) {
        const int c = x + 8;
        int k = 2;
        Smp_Node* cur = parent;
        // For each higher ancestor whose branch goes on below, its column has to cross this row.
        // With k = 2 the place is x + 8 - 20 - 11 = x - 23, one level of 10 to the left of x - 13.
        for (Smp_Node* q = parent->parent; q && q->depth >= base; q = q->parent, ++k) {
            if (cur != q->last_child)
                line(dc, c - 10 * k - 11, top, c - 10 * k - 11, bottom);
            cur = q;
        }
    }
    SelectObject(dc, old_pen);
}

// Cell text -----------------------------------------------------------------------

HDC select_canvas_font(TCanvas* canvas)
{
    HDC dc = canvas->Handle();
    SelectObject(dc, canvas->Font()->Handle());
    SetTextColor(dc, ColorToRGB(canvas->Font()->Color()));
    SetBkMode(dc, TRANSPARENT);
    return dc;
}

int draw_tagged_text(const UTF_Text& text, HDC dc, RECT* rect, UINT format)
{
    const int length = static_cast<int>(text.text.size());
    if (!text.tagged)
        return DrawTextW(dc, text.text.c_str(), length, rect, format | DT_NOPREFIX);
    // DrawHTML drops DT_CENTER, so the text is measured first and both sides are moved in: 120
    // pixels in 200 give 40 on each side. The caller's rectangle is changed.
    if (format & DT_CENTER) {
        RECT measured{0, 0, 10000, 10000};
        DrawHTML(dc, text.text.c_str(), length, &measured, format | DT_CALCRECT);
        const int inset = ((rect->right - rect->left) - (measured.right - measured.left)) / 2;
        rect->left += inset;
        rect->right -= inset;
    }
    return DrawHTML(dc, text.text.c_str(), length, rect, format & ~DT_CENTER);
}

int draw_cell_text(HDC dc, int margin, TColor color, const RECT& cell, const std::wstring& source, UINT format,
                   bool whole_words)
{
    const UTF_Text text(source);
    RECT r{cell.left + margin / 2, cell.top + 2, cell.right - margin / 2, cell.bottom - 2};
    // DT_EDITCONTROL lets a word that is too long be broken inside when wrapping.
    const UINT f = whole_words ? format & ~DT_EDITCONTROL : format | DT_EDITCONTROL;
    int result;
    if (f & DT_CALCRECT) {
        result = draw_tagged_text(text, dc, &r, f);
    } else {
        // DrawTextW centres vertically just for a single line, so wrapped text is measured in a
        // copy and moved in: 32 pixels in 56 leave 12 above and below.
        if ((f & DT_VCENTER) && (f & DT_WORDBREAK)) {
            RECT probe = r;
            const int measured = draw_tagged_text(text, dc, &probe, f | DT_CALCRECT);
            const int inset = ((r.bottom - r.top) - measured) / 2;
            r.top += inset;
            r.bottom -= inset;
        }
        SetTextColor(dc, ColorToRGB(color));
        const int old_mode = SetBkMode(dc, TRANSPARENT);
        result = draw_tagged_text(text, dc, &r, f);
        SetBkMode(dc, old_mode);
    }
    // Adds the 2 pixels kept free above and below, so that a measured result can serve as the
    // cell's height.
    return result + 4;
}

// Keyboard ------------------------------------------------------------------------

int post_key_press(TWinControl* control, WORD key, TShiftState shift)
{
    if (!control)
        return 0;
    const bool alt = shift.Contains(ssAlt);
    // Bits 16 to 23 carry the scan code and bit 29 says that Alt is held, as in a real key
    // message.
    LPARAM lparam = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    if (alt)
        lparam |= 0x20000000;
    BYTE saved[256];
    GetKeyboardState(saved);
    BYTE faked[256] = {};
    auto down = [&faked](int vk) { faked[vk] = 0x80; };
    if (shift.Contains(ssShift))
        down(VK_SHIFT);
    if (alt)
        down(VK_MENU);
    if (shift.Contains(ssCtrl))
        down(VK_CONTROL);
    if (shift.Contains(ssLeft))
        down(VK_LBUTTON);
    if (shift.Contains(ssRight))
        down(VK_RBUTTON);
    if (shift.Contains(ssMiddle))
        down(VK_MBUTTON);
    // Handlers ask for the modifiers through the key state, so it is faked while the messages run.
    // A set high bit, 0x80, means down.
    SetKeyboardState(faked);
    HWND window = control->Handle();
    PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, lparam);
    // The added bits 30 and 31 mark a key that was down and is now released.
    PostMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, key, lparam + static_cast<LPARAM>(0xC0000000u));
    // The posted messages must be handled before the saved state returns, or they would see the
    // wrong modifiers. A handler run here can destroy the control, so it is not used after this.
    Application->ProcessMessages();
    SetKeyboardState(saved);
    return 1;
}

wchar_t key_to_char(WORD key)
{
    BYTE state[256];
    GetKeyboardState(state);
    WORD out = 0;
    // Uses the current key state, so Shift and Caps Lock count. A dead key gives a negative count
    // and a key without a character gives 0, and both end in the 0 below.
    const int count = ToAscii(key, MapVirtualKeyW(key, MAPVK_VK_TO_VSC), state, &out, 0);
    if (count == 1)
        return static_cast<wchar_t>(out & 0xFF);
    if (count == 2)
        return static_cast<wchar_t>(out);
    return 0;
}
