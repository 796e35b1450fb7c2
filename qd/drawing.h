// Painting helpers shared by every library control: the long-lived drawing
// objects, colour arithmetic, one-pixel lines, frames and solid fills (opaque
// empty texts), vertical gradients, tree connector lines and expand signs,
// the cell-text routine, and two keyboard helpers.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/graphics.h"
#include "platform/win/gdi.h"

#include <string>

class QD_Colors;
class Smp_Node;

// The drawing objects made once for the library's lifetime.
struct QD_DrawingObjects {
    HPEN dotted_light_pen = nullptr; // tree connector lines
    HPEN solid_gray_pen = nullptr;
    HPEN black_pen = nullptr;        // stock
    HBRUSH white_brush = nullptr;    // stock
    HPEN dotted_dark_pen = nullptr;  // connector lines of a highlighted row
    HPEN dotted_focus_pen = nullptr;
    TBitmap* sign_bitmap = nullptr;  // 18 x 9: plus box, then minus box
};

// Makes the shared objects (counted: only the first call makes them).
void qd_drawing_init();
// Frees them at the call that balances the first start.
void qd_drawing_fini();
// The shared objects; made at first use when the library was not started.
const QD_DrawingObjects& qd_drawing_objects();

// A cell text; a leading U+0163 marks tag-formatted text and is dropped.
struct UTF_Text {
    UTF_Text() = default;
    explicit UTF_Text(const std::wstring& source);
    std::wstring text;
    bool tagged = false;
};
constexpr wchar_t UTF_TEXT_MARK = L'\u0163';

// Colour arithmetic: RGB results with a zero high byte.
COLORREF shift_color(TColor color, int delta);
COLORREF lighten_color(TColor color, int percent);
COLORREF mix_colors(TColor a, TColor b, int delta);
// 0x00BBGGRR becomes 0x00RRGGBB and back (system colours resolved first).
COLORREF swap_red_blue(TColor color);

// Solid fills by an opaque empty text.
void fill_canvas_rect(TCanvas* canvas, const TRect& rect, TColor color);
void fill_device_trect(HDC dc, const RECT& rect, TColor color);
void fill_device_rect(HDC dc, int left, int top, int right, int bottom, TColor color);
// One-pixel lines: x1..x2-1 at row y; rows y1..y2-1 at column x.
void draw_hline(HDC dc, int x1, int y, int x2, TColor color);
void draw_vline(HDC dc, int x, int y1, int y2, TColor color);
void draw_canvas_hline(TCanvas* canvas, int x1, int y, int x2, TColor color);
void draw_canvas_vline(TCanvas* canvas, int x, int y1, int y2, TColor color);
// The outermost pixels of the rectangle.
void draw_frame(HDC dc, const RECT& rect, TColor color);
// A filled diamond of half size h around (x, y), current pen and brush.
void draw_diamond(HDC dc, int x, int y, int h);
// A filled triangle with its tip at (x2, y2), pointing away from (x1, y1).
void draw_arrow_head(HDC dc, int x1, int y1, int x2, int y2, int size);

// Fifteen solid bands from one colour toward the other.
void draw_vertical_gradient(HDC dc, const RECT& rect, TColor from, TColor to);
// Upper half a to c, lower half b to c.
void draw_split_gradient(TCanvas* canvas, const TRect& rect, TColor a, TColor b, TColor c);
void draw_3d_frame(HDC dc, const RECT& rect, const QD_Colors* colors, bool raised);
// The face of the grid's header-menu button.
void draw_menu_glyph_button(TCanvas* canvas, const TRect& rect, bool pressed, const QD_Colors* colors);
void draw_menu_glyph(TCanvas* canvas, const TRect& rect, int offset);

// Tree rows: the x offset of a node's text in the tree column.
int tree_node_indent(const Smp_Node* node, int base_depth, bool with_sign);
// Whether x lies on the expand/collapse sign of the node.
bool tree_sign_hit(const Smp_Node* node, int base_depth, int x);
void draw_tree_sign(HDC dc, const RECT& rect, bool expanded);
void draw_tree_lines(HDC dc, Smp_Node* node, Smp_Node* next, int bottom, int right, int top, int left,
                     Smp_Node* root, bool hide_root_lines, int dy, bool dark);

// Selects the canvas's font and its colour into the canvas's device context
// for direct GDI text calls, with a transparent background; returns the DC.
HDC select_canvas_font(TCanvas* canvas);

// Plain text through DrawTextW, tagged text through DrawHTML.
int draw_tagged_text(const UTF_Text& text, HDC dc, RECT* rect, UINT format);
// Draws a cell's text inside its margins; returns the text height + 4. A
// word wider than the line is broken where it does not fit (as an edit
// control shows it) unless whole_words, which keeps it whole and cut at
// the rectangle's edges.
int draw_cell_text(HDC dc, int margin, TColor color, const RECT& rect, const std::wstring& text, UINT format,
                   bool whole_words = false);

// Makes the control receive a key stroke typed with the given shift state.
int post_key_press(TWinControl* control, WORD key, TShiftState shift);
// The character the key gives in the current keyboard state, 0 for none.
wchar_t key_to_char(WORD key);
